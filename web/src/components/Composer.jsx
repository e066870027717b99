import { useLayoutEffect, useRef, useState } from 'react';

const MAX_HEIGHT = 120;

// An Enter that ends an input method's composition (a Hangul syllable, say) only commits it.
// Browsers flag it as composing, or older engines send it with key code 229.
const isComposing = (event) => event.nativeEvent.isComposing || event.keyCode === 229;

export function Composer({ onSend, uploading, onFileChosen }) {
  const [composerText, setComposerText] = useState('');
  const textArea = useRef(null);
  const fileInput = useRef(null);

  useLayoutEffect(() => {
    const el = textArea.current;
    el.style.height = 'auto';
    el.style.height = `${Math.min(el.scrollHeight, MAX_HEIGHT)}px`;
  }, [composerText]);

  const sendComposerText = () => {
    const text = composerText.trim();
    if (text === '') return;
    onSend(text);
    setComposerText('');
  };

  const onKeyDown = (event) => {
    if (event.key !== 'Enter' || event.shiftKey || isComposing(event)) return;
    event.preventDefault();
    sendComposerText();
  };

  const onSubmit = (event) => {
    event.preventDefault();
    sendComposerText();
  };

  return (
    <form className="composer" onSubmit={onSubmit}>
      <input ref={fileInput} type="file" hidden onChange={onFileChosen} />
      <button
        type="button"
        className="attach-button"
        title="파일 첨부"
        disabled={uploading}
        onClick={() => fileInput.current.click()}
      >
        {uploading ? '...' : '📎'}
      </button>
      <textarea
        ref={textArea}
        rows={1}
        value={composerText}
        placeholder="메시지 입력 (Shift+Enter로 줄바꿈)"
        onChange={(event) => setComposerText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <button type="submit">전송</button>
    </form>
  );
}
