// Starts and closes the browser the tests use; when it cannot start, says
// so in one line with what to install, and fails.
import { kChromium, launchBrowser } from './harness.mjs';

try {
  const browser = await launchBrowser();
  await browser.close();
} catch (error) {
  const first = String(error.message || error).split('\n').find((line) => line.trim() !== '') || 'no reason given';
  const sandbox = /sandbox|namespace|zygote/i.test(String(error.message));
  console.error(`browser tests: Chromium (${kChromium}) cannot start` +
    (sandbox ? ': its sandbox needs user namespaces here; install chromium-sandbox (apt install chromium-sandbox)'
      : '; if its sandbox is the cause, install chromium-sandbox (apt install chromium-sandbox)') +
    ` [${first.trim().slice(0, 160)}]`);
  process.exit(1);
}
