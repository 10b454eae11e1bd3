// Writes the module's files of the npm package and of the calculator page from the one link of the
// module: emscripten's script, which defines createTavroModule (and hands it to module.exports where
// there is one), its .wasm, and the wrapper (api.js), which goes into createTavroModule's body,
// where it sees the module's exports and memory views, as emscripten's --post-js would put it.
//   node assemble.mjs tavro-wasm.js tavro-wasm.wasm api.js PACKAGE_FOLDER PAGE_FOLDER
// The package gets the script as a CommonJS module and as an ES module, the .wasm as tavro.wasm,
// and the .wasm embedded in a script in both forms; the page gets one classic script whose
// createTavroModule() takes the embedded .wasm.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [script, wasm, api, packageFolder, pageFolder] = process.argv.slice(2);
const emscripten = readFileSync(script, 'utf8');
const factoryEnd = '  return createTavroModule.ready\n';
if (!emscripten.includes(factoryEnd)) throw new Error(`${script} does not end its factory as emscripten's modules do`);
const at = emscripten.lastIndexOf(factoryEnd);
const module = `${emscripten.slice(0, at)}${readFileSync(api, 'utf8')}\n${emscripten.slice(at)}`;
// The lines at the end that hand createTavroModule to module.exports, define or exports, where one
// of these exists: the ES module has none of them (bundlers warn of each in an ES module).
const commonTail = "if (typeof exports === 'object' && typeof module === 'object')";
if (!module.includes(commonTail)) throw new Error(`${script} does not end as emscripten's modules do`);
const moduleCode = module.slice(0, module.lastIndexOf(commonTail));
const binary = readFileSync(wasm);

// The .wasm in base64 on a line of its own, so that no line a stack trace prints holds it.
const embedded = `// The module's .wasm, for where the file tavro.wasm beside the package's entry cannot be read (a
// bundle, a page opened from the disk).
const wasm =
  '${binary.toString('base64')}';

function wasmBytes() {
  if (typeof Buffer === 'function') return Buffer.from(wasm, 'base64');
  const text = atob(wasm);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}
`;

function write(folder, name, content) {
  const file = path.join(folder, name);
  writeFileSync(`${file}.tmp`, content);
  renameSync(`${file}.tmp`, file);
}

write(packageFolder, 'tavro-wasm.cjs', module);
write(packageFolder, 'tavro-wasm.js', `${moduleCode}export default createTavroModule;\n`);
write(packageFolder, 'tavro.wasm', binary);
write(packageFolder, 'tavro-wasm-embedded.cjs', `${embedded}\nmodule.exports = wasmBytes;\n`);
write(packageFolder, 'tavro-wasm-embedded.js', `${embedded}\nexport default wasmBytes;\n`);
// The page's scripts share one global scope: only createTavroModule goes there.
write(pageFolder, 'tavro.js', `${moduleCode}createTavroModule = ((create) => {
${embedded}
  return () => create({ wasmBinary: wasmBytes() });
})(createTavroModule);
`);
