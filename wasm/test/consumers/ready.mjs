// An ES module program that takes the interface loaded, from tavro/ready.
import tavro, { Timecode, format, version } from 'tavro/ready';

console.log(JSON.stringify([version === tavro.version, tavro.Timecode === Timecode,
  new Timecode(107892, '29.97df').toString(), format(172800000, { fps: 25 })]));
