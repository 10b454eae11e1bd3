// A CommonJS program: require() takes the package's CommonJS entry, or a bundle's copy of it.
const { load } = require('tavro');
const { version } = require('tavro/package.json');

load().then(async (tavro) => {
  console.log(JSON.stringify([version === tavro.version, (await load()) === tavro,
    new tavro.Timecode(107892, '29.97df').toString(), tavro.format(172800000, { fps: 25 })]));
});
