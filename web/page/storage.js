// What outlives the page: the game's settings file, byte for byte as the game's own writer made
// it, and the background picture it names. The settings go to localStorage (small, and written
// at once), the picture to IndexedDB; at start-up both are put back into the game's files
// before the game reads them.
const PICTURE_KEY = 'vantrel2:picture';  // set while IndexedDB holds a picture
const DB = 'vantrel2', STORE = 'files';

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
      const r = indexedDB.open(DB, 1);
      r.onupgradeneeded = () => r.result.createObjectStore(STORE);
      this.db = await request(r);
    } catch (e) {
      this.db = null;  // no IndexedDB (a private window, say): the background is not kept
      console.warn('vantrel2: the background picture cannot be kept:', e);
    }
    return this.db;
  }

  async restore(fs, settingsPath) {
    const saved = localStorage.getItem(this.settingsKey);
    if (saved !== null) fs.writeFile(settingsPath, fromBase64(saved));
    if (localStorage.getItem(PICTURE_KEY) === null) return;
    const db = await this.database();
    if (!db) return;
    const store = db.transaction(STORE).objectStore(STORE);
    const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    keys.forEach((path, i) => {
      fs.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
      fs.writeFile(path, values[i]);
    });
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
