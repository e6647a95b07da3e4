// Renders every equation of assets/equations/equations.json to assets/equations/NAME.svg with
// MathJax (display mode), and lists them in assets/equations/equations.qrc. Glyphs are written
// as inline paths (no font cache, no <use> references) and sizes in pixels, so that Qt's SVG
// renderer draws them without fonts; each picture carries its TeX as its description. A TeX
// error stops the run: nothing half-typeset is written.
//
//   cd scripts/equations && npm ci && node render-equations.mjs
import { readFileSync, writeFileSync, readdirSync, unlinkSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { mathjax } from 'mathjax-full/js/mathjax.js';
import { TeX } from 'mathjax-full/js/input/tex.js';
import { SVG } from 'mathjax-full/js/output/svg.js';
import { liteAdaptor } from 'mathjax-full/js/adaptors/liteAdaptor.js';
import { RegisterHTMLHandler } from 'mathjax-full/js/handlers/html.js';
import 'mathjax-full/js/input/tex/ams/AmsConfiguration.js';

const here = dirname(fileURLToPath(import.meta.url));
const folder = join(here, '..', '..', 'assets', 'equations');
// Pixels per ex: MathJax's ex is half of a 16 px em.
const kPixelsPerEx = 8;

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const tex = new TeX({
  packages: ['base', 'ams'],
  formatError: (jax, error) => {
    throw error;
  },
});
const svg = new SVG({ fontCache: 'none' });
const document = mathjax.document('', { InputJax: tex, OutputJax: svg });

// MathJax builds tall delimiters from glyph pieces placed in nested <svg> elements, which Qt's
// renderer does not draw (nor anything after them). Each becomes a group with the same mapping of
// its view box; the clip of the view box is lost, which only lengthens a straight extender piece
// inside the strokes of the pieces around it.
function flattenNestedSvg(name, text) {
  let depth = 0;
  return text.replace(/<svg\b([^>]*)>|<\/svg>/g, (tag, attributes) => {
    if (tag === '</svg>') return --depth === 0 ? tag : '</g>';
    if (depth++ === 0) return tag;
    const read = (key) => {
      const match = new RegExp(`\\b${key}="([^"]*)"`).exec(attributes);
      if (!match) throw new Error(`${name}: a nested picture without ${key}`);
      return match[1];
    };
    const [vx, vy, vw, vh] = read('viewBox').trim().split(/\s+/).map(Number);
    const sx = Number(read('width')) / vw;
    const sy = Number(read('height')) / vh;
    const x = Number(read('x')) - vx * sx;
    const y = Number(read('y')) - vy * sy;
    if (![sx, sy, x, y].every(Number.isFinite)) throw new Error(`${name}: bad nested picture`);
    return `<g transform="translate(${x},${y}) scale(${sx},${sy})">`;
  });
}

function render(name, source) {
  const container = document.convert(source, { display: true });
  let text = adaptor.outerHTML(adaptor.firstChild(container));
  if (text.includes('<use') || text.includes('<text') || text.includes('merror')) {
    throw new Error(`${name}: the rendering holds references or an error`);
  }
  text = flattenNestedSvg(name, text);
  // Qt reads no ex units; the vertical alignment only matters inside HTML text.
  text = text.replace(/ (width|height)="(-?[\d.]+)ex"/g, (match, attribute, value) => {
    return ` ${attribute}="${(Number(value) * kPixelsPerEx).toFixed(3)}"`;
  });
  text = text.replace(/ style="vertical-align: [^"]*"/, '');
  if ((text.match(/<svg\b/g) || []).length !== 1) throw new Error(`${name}: nested pictures`);
  if (/="[^"]*ex"/.test(text.slice(0, text.indexOf('>')))) {
    throw new Error(`${name}: a size is still in ex`);
  }
  // The TeX goes along as the picture's description: the tests compare it with the table, so
  // a picture left behind by an edited formula is noticed.
  const escaped = source.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  text = text.replace(/^(<svg[^>]*>)/, `$1<desc>${escaped}</desc>`);
  return `<?xml version="1.0" encoding="UTF-8"?>\n${text}\n`;
}

const table = JSON.parse(readFileSync(join(folder, 'equations.json'), 'utf8'));
const names = new Set();
for (const { name, tex: source } of table.equations) {
  if (!/^[A-Za-z0-9_-]+$/.test(name) || names.has(name)) {
    throw new Error(`bad or repeated equation name: ${name}`);
  }
  names.add(name);
  writeFileSync(join(folder, `${name}.svg`), render(name, source));
}
// Drop the pictures of equations that left the table.
for (const file of readdirSync(folder)) {
  if (file.endsWith('.svg') && !names.has(file.slice(0, -4))) unlinkSync(join(folder, file));
}
const entries = [...names].map((name) => `  <file>${name}.svg</file>`).join('\n');
writeFileSync(
  join(folder, 'equations.qrc'),
  `<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/lobewright/equations">\n${entries}\n</qresource>\n</RCC>\n`,
);
console.log(`${names.size} equations written to ${folder}`);
