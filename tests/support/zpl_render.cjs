// Renders a ZPL label with zpl-renderer-js (an independent ZPL renderer,
// found through NODE_PATH; scripts/zpl_renderer.sh installs it) into a PNG.
// Usage: node zpl_render.cjs LABEL.zpl OUT.png WIDTH_MM HEIGHT_MM DOTS_PER_MM
"use strict";
const fs = require("node:fs");
const { ready } = require("zpl-renderer-js");

(async () => {
  const [label, out, width, height, dpmm] = process.argv.slice(2);
  const { api } = await ready;
  const png = await api.zplToBase64Async(fs.readFileSync(label, "latin1"), Number(width), Number(height), Number(dpmm));
  fs.writeFileSync(out, Buffer.from(png, "base64"));
})().catch((error) => {
  console.error(String(error));
  process.exit(1);
});
