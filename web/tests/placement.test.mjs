// Where the page's windows and boxes stand, by the desktop's rules: moved just enough to lie
// inside the viewport, and a box below the big caption, beside the main window or over its
// middle. The same cases as the desktop's placement test, with the same answers.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { boxPlace, fitInside } from '../page/widgets.js';

const rect = (left, top, width, height) => ({ left, top, width, height });

test('a window moves just enough to lie whole in the area', () => {
  const vga = rect(0, 0, 640, 480);
  const cases = [
    ['inside: stays', rect(143, 137, 468, 411), rect(0, 0, 1024, 768), [143, 137]],
    ['past the bottom', rect(143, 137, 468, 411), vga, [143, 69]],
    ['past the right', rect(600, 10, 100, 50), vga, [540, 10]],
    ['past the bottom right', rect(600, 450, 100, 50), vga, [540, 430]],
    ['above and left of the area', rect(-20, -5, 100, 50), vga, [0, 0]],
    ['below a panel at the top', rect(143, 10, 100, 100), rect(0, 30, 640, 450), [143, 30]],
    ['larger than the area: its title bar stays in it', rect(100, 100, 700, 500), vga, [0, 0]],
  ];
  for (const [name, frame, area, [left, top]] of cases)
    assert.deepEqual(fitInside(frame, area), { left, top, width: frame.width, height: frame.height }, name);
});

test('a box stands below the caption, beside the main window, or over its middle', () => {
  const mainFrame = rect(143, 137, 468, 411), lowerBoard = rect(144, 378, 355, 150);
  const wide = rect(0, 0, 1024, 768), narrow = rect(0, 0, 800, 600);
  const moved = (r, dx) => rect(r.left + dx, r.top, r.width, r.height);
  const cases = [
    ['fits below the caption: in the middle there', [200, 100], lowerBoard, mainFrame, wide, [221, 403]],
    ['too tall: beside the window on the right', [300, 400], lowerBoard, mainFrame, wide, [619, 137]],
    ['no room on the right: on the left', [300, 400], moved(lowerBoard, 357), moved(mainFrame, 357), narrow, [192, 137]],
    ['no room beside it: from the caption\'s bottom down', [300, 400], lowerBoard, mainFrame, narrow, [171, 378]],
    ['no caption on view: over the window\'s middle', [200, 100], null, mainFrame, wide, [276, 292]],
    ['no window: in the middle of the area', [200, 100], null, null, wide, [411, 333]],
  ];
  for (const [name, [width, height], lower, main, area, [left, top]] of cases)
    assert.deepEqual(boxPlace({ width, height }, lower, main, area, 8), { left, top }, name);
});
