// Types of tavro/ready: the interface that load() resolves to, as named exports and as the default.
import type { Tavro } from './api.cjs';

export * from './api.cjs';
declare const tavro: Tavro;
export default tavro;
