// A program that leaves a TavroError uncaught, for Node to report.
import { load } from 'tavro';

const tavro = await load();
tavro.parse('00:00:00:30');
