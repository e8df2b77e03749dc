/**
 * Wraps an asynchronous fetch so that requests arriving while one is under way do not each
 * start another: they are answered together by one more run once it ends. A burst of host
 * events then costs the page one fetch in flight and one after it, whatever its length, and the
 * last run always starts after the last request.
 */
export function coalesced(run: () => Promise<unknown>): () => void {
  let running = false;
  let again = false;
  const start = () => {
    if (running) {
      again = true;
      return;
    }
    running = true;
    again = false;
    void run()
      .catch(() => undefined)
      .finally(() => {
        running = false;
        if (again) start();
      });
  };
  return start;
}
