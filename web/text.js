// Bytes as text on the page: which text a file is (DOS: code page 866 with
// CR LF; today's: UTF-8 with LF), what its bytes are, and files carried in
// a link (base64url).

// The parts' bytes one after another (the one part itself, when alone).
export function concat(parts) {
  if (parts.length === 1) return parts[0];
  const n = parts.reduce((sum, p) => sum + p.length, 0);
  const out = new Uint8Array(n);
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out;
}

// Valid UTF-8 holding a byte above 127: a file of today's text.
export function isUtf8Text(bytes) {
  if (!bytes.some((b) => b > 127)) return false;
  try {
    new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    return true;
  } catch {
    return false;
  }
}

export function textOf(bytes) {
  return isUtf8Text(bytes) ? 'unix' : 'dos';
}

// What the bytes are: their code (code page 866 in DOS text, UTF-8 in
// today's) and their line ends.
export function describe(bytes, text) {
  let crlf = 0;
  let lf = 0;
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] !== 10) continue;
    if (i > 0 && bytes[i - 1] === 13) ++crlf;
    else ++lf;
  }
  const code = text === 'unix' ? 'UTF-8' : 'code page 866';
  const ends = crlf && lf ? 'CR LF and LF line ends' : crlf ? 'CR LF line ends' : lf ? 'LF line ends' : 'no line end';
  return `${code}, ${ends}`;
}

export function toBase64Url(bytes) {
  let s = '';
  for (const b of bytes) s += String.fromCharCode(b);
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The bytes, or null for a text that is no base64url.
export function fromBase64Url(text) {
  if (typeof text !== 'string' || !/^[A-Za-z0-9_-]*$/.test(text)) return null;
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4);
  try {
    return Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  } catch {
    return null;
  }
}
