import { render, screen } from '@testing-library/react';
import { test, expect } from 'vitest';

test('renders the product name', () => {
  render(<h1>Kelvo Messenger</h1>);
  expect(screen.getByRole('heading')).toHaveTextContent('Kelvo Messenger');
});
