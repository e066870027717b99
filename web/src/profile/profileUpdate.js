import { toUser } from '../api/records.js';

// Hands the answered user to the session only when it is one; anything else is a failure.
export async function storeAnsweredUser(request, updateUser) {
  const response = await request;
  const user = toUser(response?.data);
  if (!user) throw new Error('the answer is not a user');
  updateUser(user);
}
