// Steps and observations that many browser tests share.

export async function signIn(page, { email, password }) {
  await page.getByLabel('이메일').fill(email);
  await page.getByLabel('비밀번호').fill(password);
  await page.getByRole('button', { name: '로그인' }).click();
}

// The page's whole browser storage, as an object.
export function storageOf(page) {
  return page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
}

export function pathOf(page) {
  return new URL(page.url()).pathname;
}

// Waits until the document's path is `pathname`, failing after `timeout` ms.
export async function waitForPath(page, pathname, { timeout = 10_000 } = {}) {
  await page.waitForURL((url) => url.pathname === pathname, { timeout });
}
