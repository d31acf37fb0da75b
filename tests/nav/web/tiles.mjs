// Says where two packed Detour tiles differ, by section:   node tiles.mjs A B
// Prints one line per differing section ("bv-tree 18") and exits 0 when the tiles are the same
// or differ in the bounding-volume tree alone (see the nav README), 1 otherwise.
import { readFileSync } from 'fs';

const [a, b] = process.argv.slice(2).map((path) => readFileSync(path));
const sections = (tile) => {
  const header = new DataView(tile.buffer, tile.byteOffset, tile.byteLength);
  const count = (i) => header.getInt32(4 * i, true);
  const align = (n) => (n + 3) & ~3;
  // polyCount, vertCount, maxLinkCount, detailMeshCount, detailVertCount, detailTriCount,
  // bvNodeCount, offMeshConCount are header words 6..13; the header is 100 bytes.
  const sizes = [['header', 100], ['vertices', 12 * count(7)], ['polygons', 32 * count(6)], ['links', 12 * count(8)],
                 ['detail-meshes', 12 * count(9)], ['detail-vertices', 12 * count(10)],
                 ['detail-triangles', 4 * count(11)], ['bv-tree', 16 * count(12)], ['off-mesh', 36 * count(13)]];
  let at = 0;
  return sizes.map(([name, size]) => {
    const section = {name, from: at, to: at + align(size)};
    at = section.to;
    return section;
  });
};
if (a.length !== b.length) {
  console.log(`sizes ${a.length} ${b.length}`);
  process.exit(1);
}
let other = false;
for (const {name, from, to} of sections(a)) {
  let differing = 0;
  for (let i = from; i < to; ++i) differing += a[i] !== b[i];
  if (!differing) continue;
  console.log(`${name} ${differing}`);
  other ||= name !== 'bv-tree';
}
process.exit(other ? 1 : 0);
