import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { profileApi } from '../api/profileApi.js';
import { Avatar } from './Avatar.jsx';

vi.mock('../api/profileApi.js', () => ({ profileApi: { avatarBlob: vi.fn() } }));

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

let urlCounter = 0;
const freshAvatarUrl = () => `/avatars/${++urlCounter}.png`;

beforeEach(() => {
  profileApi.avatarBlob.mockReset();
  URL.createObjectURL = vi.fn(() => `blob:avatar-${urlCounter}`);
});

describe('fallback letter', () => {
  test.each([
    ['Latin is upper-cased', 'alice', 'A'],
    ['Hangul stays whole', '김민수', '김'],
    ['an emoji is one code point, not half a surrogate pair', '😀 smile', '😀'],
    ['a character outside the basic plane', '𠀀abc', '𠀀'],
    ['empty name', '', ''],
    ['absent name', undefined, ''],
  ])('%s', (_, displayName, letter) => {
    const { container } = render(<Avatar userId={1} displayName={displayName} />);
    const fallback = container.querySelector('.avatar.avatar-fallback');
    expect(fallback.textContent).toBe(letter);
    expect(profileApi.avatarBlob).not.toHaveBeenCalled();
  });
});

test.each([
  ['an object', {}, 1],
  ['a list', ['/a.png'], 1],
  ['a number', 5, 1],
  ['true', true, 1],
  ['an object user id', '/avatars/object-user.png', { id: 1 }],
])('a picture key or user id that is %s fetches nothing and keeps the letter', async (_, avatarUrl, userId) => {
  const { container } = render(<Avatar userId={userId} avatarUrl={avatarUrl} displayName="bo" />);
  await settle();
  expect(container.querySelector('.avatar-fallback').textContent).toBe('B');
  expect(profileApi.avatarBlob).not.toHaveBeenCalled();
});

test.each([
  [undefined, '40px', '16px'],
  [28, '28px', '11.2px'],
  [32, '32px', '12.8px'],
  [64, '64px', '25.6px'],
])('size %s gives %s with font %s', (size, box, font) => {
  const { container } = render(<Avatar userId={1} displayName="a" size={size} />);
  const el = container.firstChild;
  expect(el.style.width).toBe(box);
  expect(el.style.height).toBe(box);
  expect(el.style.fontSize).toBe(font);
});

test('shows the letter while fetching by user id, then the picture', async () => {
  let answer;
  profileApi.avatarBlob.mockReturnValue(new Promise((resolve) => (answer = resolve)));
  const avatarUrl = freshAvatarUrl();
  const { container } = render(<Avatar userId={7} avatarUrl={avatarUrl} displayName="bo" size={32} />);
  expect(container.querySelector('.avatar-fallback')).toHaveTextContent('B');
  answer({ data: new Blob(['png']) });
  const img = await screen.findByRole('img');
  expect(img).toHaveAttribute('alt', 'bo');
  expect(img).toHaveClass('avatar');
  expect(img.style.width).toBe('32px');
  expect(profileApi.avatarBlob).toHaveBeenCalledWith(7);
});

test('avatars with one URL share one fetch', async () => {
  profileApi.avatarBlob.mockResolvedValue({ data: new Blob(['png']) });
  const avatarUrl = freshAvatarUrl();
  render(
    <>
      <Avatar userId={3} avatarUrl={avatarUrl} displayName="a" />
      <Avatar userId={3} avatarUrl={avatarUrl} displayName="a" />
    </>,
  );
  await waitFor(() => expect(screen.getAllByRole('img')).toHaveLength(2));
  expect(profileApi.avatarBlob).toHaveBeenCalledTimes(1);
});

test('a failed fetch keeps the letter and is not retried', async () => {
  profileApi.avatarBlob.mockRejectedValue(new Error('404'));
  const avatarUrl = freshAvatarUrl();
  const first = render(<Avatar userId={4} avatarUrl={avatarUrl} displayName="dan" />);
  await waitFor(() => expect(profileApi.avatarBlob).toHaveBeenCalled());
  first.unmount();
  const { container } = render(<Avatar userId={4} avatarUrl={avatarUrl} displayName="dan" />);
  await settle();
  expect(container.querySelector('.avatar-fallback')).toHaveTextContent('D');
  expect(profileApi.avatarBlob).toHaveBeenCalledTimes(1);
});

test('an image that does not decode falls back to the letter', async () => {
  profileApi.avatarBlob.mockResolvedValue({ data: new Blob(['not an image']) });
  const { container } = render(<Avatar userId={5} avatarUrl={freshAvatarUrl()} displayName="eve" />);
  fireEvent.error(await screen.findByRole('img'));
  expect(container.querySelector('.avatar-fallback')).toHaveTextContent('E');
});

test('an answer for a changed picture is ignored', async () => {
  let oldAnswer;
  profileApi.avatarBlob
    .mockReturnValueOnce(new Promise((resolve) => (oldAnswer = resolve)))
    .mockReturnValueOnce(new Promise(() => {}));
  const { rerender, container } = render(<Avatar userId={6} avatarUrl={freshAvatarUrl()} displayName="fay" />);
  rerender(<Avatar userId={6} avatarUrl={freshAvatarUrl()} displayName="fay" />);
  oldAnswer({ data: new Blob(['old']) });
  await settle();
  expect(container.querySelector('img')).toBeNull();
});
