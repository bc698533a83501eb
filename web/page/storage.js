// What outlives the page: the game's settings file, byte for byte as the game's own writer made
// it, and the background picture it names. The settings go to localStorage (small, and written
// at once), the picture to IndexedDB; at start-up both are put back into the game's files
// before the game reads them. Whatever is read back is checked first: a value the page did
// not write as it stands (a browser's tools, another page of this origin, a damaged profile) is
// set aside under another name, never deleted and never used, and the page says so.
import { MOST_BYTES, TEXTS, plainName } from './host.js';

const PICTURE_KEY = 'vantrel2:picture';  // set while IndexedDB holds a picture
const LANGUAGE_KEY = 'vantrel2:language';  // the language chosen in the page's tools
// A value set aside from localStorage is kept under this prefix, the time and its own key.
export const SET_ASIDE_PREFIX = 'vantrel2:set-aside:';
// IndexedDB's records: the picture under its path; those set aside, as { key, value, when }.
const DB = 'vantrel2', STORE = 'files', SET_ASIDE = 'set-aside';

const toBase64 = (bytes) => {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
};
const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// The language the page starts in, by its code: the address's ?lang= for this visit (a link may
// carry it), else the player's last choice in the page, else none (the game's own, Japanese).
// The game reads the code; anything but a language it has is its own language.
export function chosenLanguage() {
  const asked = new URLSearchParams(location.search).get('lang');
  if (asked !== null) return asked;
  try {
    return localStorage.getItem(LANGUAGE_KEY) || '';
  } catch {
    return '';  // storage refused (a setting of the browser's): the game's own language
  }
}

export function keepLanguage(code) {
  try {
    localStorage.setItem(LANGUAGE_KEY, code);
  } catch (e) {
    console.warn('vantrel2: the language cannot be kept:', e);
  }
}

export class Storage {
  // The settings are kept under the settings file's name.
  constructor(settingsFile) {
    this.settingsKey = `vantrel2:${settingsFile}`;
  }

  // IndexedDB is opened only when a picture is kept, so a visit without a background does not
  // wait for it before the first frame.
  async database() {
    if (this.db !== undefined) return this.db;
    try {
      const r = indexedDB.open(DB, 2);
      r.onupgradeneeded = () => {
        const names = r.result.objectStoreNames;
        if (!names.contains(STORE)) r.result.createObjectStore(STORE);
        if (!names.contains(SET_ASIDE)) r.result.createObjectStore(SET_ASIDE, { autoIncrement: true });
      };
      this.db = await request(r);
    } catch (e) {
      this.db = null;  // no IndexedDB (a private window, say): the background is not kept
      console.warn('vantrel2: the background picture cannot be kept:', e);
    }
    return this.db;
  }

  // Puts back what the last visit kept; gives the list of what was set aside, for the player.
  // The settings are what the game's writer wrote (base64 of its bytes); a picture is a byte
  // array in the folder of picked files, where every picture the player chose is.
  async restore(fs, settingsPath, pickedDir) {
    const setAside = [];
    const when = new Date().toISOString();
    const asideInStorage = (key, what) => {
      const value = localStorage.getItem(key);
      try {
        localStorage.setItem(`${SET_ASIDE_PREFIX}${when}:${key.replace(/^vantrel2:/, '')}`, value);
        localStorage.removeItem(key);
      } catch (e) {
        console.warn(`vantrel2: ${key} cannot be set aside; it stays where it is, unread:`, e);
      }
      setAside.push(what);
    };
    const saved = localStorage.getItem(this.settingsKey);
    let settings = null;
    try {
      if (saved !== null) settings = fromBase64(saved);
    } catch {
      asideInStorage(this.settingsKey, TEXTS.settings);
    }
    if (settings) fs.writeFile(settingsPath, settings);
    const mark = localStorage.getItem(PICTURE_KEY);
    const isPicturePath = (path) => typeof path === 'string' && path.startsWith(`${pickedDir}/`) &&
      plainName(path.slice(pickedDir.length + 1)) === path.slice(pickedDir.length + 1);
    if (mark === null) return setAside;
    if (!isPicturePath(mark)) {
      asideInStorage(PICTURE_KEY, TEXTS.pictureMark);
      return setAside;
    }
    try {
      const db = await this.database();
      if (!db) return setAside;
      const t = db.transaction([STORE, SET_ASIDE], 'readwrite');
      const store = t.objectStore(STORE);
      const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
      keys.forEach((key, i) => {
        const bytes = values[i];
        if (isPicturePath(key) && bytes instanceof Uint8Array && bytes.length <= MOST_BYTES) {
          fs.mkdirTree(pickedDir);
          fs.writeFile(key, bytes);
          return;
        }
        t.objectStore(SET_ASIDE).add({ key, value: bytes, when });
        store.delete(key);
        setAside.push(TEXTS.picture(key));
      });
      await new Promise((resolve, reject) => {
        t.oncomplete = resolve;
        t.onerror = t.onabort = () => reject(t.error);
      });
    } catch (e) {
      console.warn('vantrel2: the background picture cannot be put back:', e);
    }
    return setAside;
  }

  saveSettings(fs, settingsPath) {
    try {
      localStorage.setItem(this.settingsKey, toBase64(fs.readFile(settingsPath)));
    } catch (e) {
      console.warn('vantrel2: the settings cannot be kept:', e);
    }
  }

  // Keeps this picture, and only this one, for the next visit.
  async savePicture(fs, path) {
    let bytes = null;
    try {
      if (path) bytes = fs.readFile(path);
    } catch {
      bytes = null;
    }
    const db = await this.database();
    if (!db) return;
    const t = db.transaction(STORE, 'readwrite');
    const store = t.objectStore(STORE);
    store.clear();
    if (bytes) store.put(bytes, path);
    await new Promise((resolve) => {
      t.oncomplete = t.onerror = t.onabort = resolve;
    });
    if (bytes) localStorage.setItem(PICTURE_KEY, path);
    else localStorage.removeItem(PICTURE_KEY);
  }
}
