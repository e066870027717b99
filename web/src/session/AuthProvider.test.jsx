import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, test } from 'vitest';
import { apiClient, directoryClient } from '../api/clients.js';
import { fakeAdapter } from '../test/fakeAdapter.js';
import { AuthProvider } from './AuthProvider.jsx';
import { useAuth } from './useAuth.js';

const user = { id: 7, email: 'ann@example.com', displayName: 'Ann' };
const renderSession = () => renderHook(() => useAuth(), { wrapper: AuthProvider });

afterEach(() => {
  delete directoryClient.defaults.adapter;
  delete apiClient.defaults.adapter;
  localStorage.clear();
});

describe('AuthProvider', () => {
  test('starts from the stored session', () => {
    localStorage.setItem('user', JSON.stringify(user));
    localStorage.setItem('accessToken', 'tok');
    const { result } = renderSession();
    expect(result.current.user).toEqual(user);
    expect(result.current.token).toBe('tok');
  });

  test('a stored user that cannot be read starts signed out', () => {
    localStorage.setItem('user', '{broken');
    localStorage.setItem('accessToken', 'tok');
    expect(renderSession().result.current.user).toBeNull();
  });

  test('login holds the new session; logout removes exactly the session keys', async () => {
    directoryClient.defaults.adapter = fakeAdapter(() => ({ status: 404 })).adapter;
    apiClient.defaults.adapter = fakeAdapter(() => ({ data: { accessToken: 'tok', user } })).adapter;
    localStorage.setItem('themePreference', 'dark');
    localStorage.setItem('expandedRoomIds', '[3]');
    const { result } = renderSession();

    await act(() => result.current.login('ann@example.com', 'pw'));
    expect(result.current.user).toEqual(user);
    expect(result.current.token).toBe('tok');

    act(() => result.current.logout());
    expect(result.current.user).toBeNull();
    expect(result.current.token).toBeNull();
    expect(Object.keys(localStorage).sort()).toEqual(['expandedRoomIds', 'themePreference']);
  });

  test('updateUser replaces the held and stored user and keeps the token', () => {
    localStorage.setItem('user', JSON.stringify(user));
    localStorage.setItem('accessToken', 'tok');
    const { result } = renderSession();
    const renamed = { ...user, displayName: 'Annie' };
    act(() => result.current.updateUser(renamed));
    expect(result.current.user).toEqual(renamed);
    expect(result.current.token).toBe('tok');
    expect(JSON.parse(localStorage.getItem('user'))).toEqual(renamed);
  });

  test('useAuth outside the provider is a developer error', () => {
    expect(() => renderHook(() => useAuth())).toThrow('useAuth must be used within AuthProvider');
  });
});
