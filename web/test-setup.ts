import { afterEach } from 'vitest';
import { cleanup, configure } from '@testing-library/react';
import { clearAnnouncer } from './session/announcer';

// What the live region says is read by the tests through `announcedLines`, not found as page text.
configure({ defaultIgnore: 'script, style, #hs-announcer, #hs-announcer *' });

afterEach(() => {
  cleanup();
  clearAnnouncer();
});
