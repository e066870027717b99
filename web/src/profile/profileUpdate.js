import { isUserRecord } from './isUserRecord.js';

// Hands the answered user to the session only when it is one; anything else is a failure.
export async function storeAnsweredUser(request, updateUser) {
  const response = await request;
  if (!isUserRecord(response?.data)) throw new Error('the answer is not a user');
  updateUser(response.data);
}
