// An ES module program: import takes the package's ES module entry, or a bundle's copy of it.
import { load } from 'tavro';

load().then(async (tavro) => {
  console.log(JSON.stringify([typeof tavro.version === 'string', (await load()) === tavro,
    new tavro.Timecode(107892, '29.97df').toString(), tavro.format(172800000, { fps: 25 })]));
});
