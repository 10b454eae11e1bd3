// TypeScript (module nodenext) compiled twice by consumers.test.js: to CommonJS, where the import
// becomes require(), and to an ES module.
import { load, type Tavro, type Timecode } from 'tavro';

load().then(async (tavro: Tavro) => {
  const timecode: Timecode = new tavro.Timecode(107892, '29.97df');
  console.log(JSON.stringify([typeof tavro.version === 'string', (await load()) === tavro, timecode.toString(),
    tavro.format(172800000, { fps: 25 })]));
});
