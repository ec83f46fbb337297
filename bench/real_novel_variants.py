#!/usr/bin/env python3
"""Writes variants of a set of real novels with their true chapters (a folder with
novels/, truth/ and score.py) as readers meet the same books from other sites:
another encoding, other line ends, no blank line between paragraphs, a blank line
after every line, every paragraph indented or none. Each variant is a copy of the
set with its truth remapped, so its own score.py scores it: a rule that holds only
for one layout of a book shows there. One more, headings_removed, takes every true
chapter's first lines out and leaves books with no chapter to find: each cut in it is
one made at chance (its "false" column), the test of a rule that finds titles where
the book has none.

    python3 bench/real_novel_variants.py ../shared/real_novels /tmp/variants
    for v in /tmp/variants/*/; do python3 "$v/score.py" build/tolvane | grep '^| \*\*all'; done
"""
import json, os, re, shutil, sys
SRC = sys.argv[1]; DST = sys.argv[2]
CODECS = {'utf-8': 'utf-8', 'utf-8-sig': 'utf-8', 'gb18030': 'gb18030', 'cp950': 'cp950',
          'utf-16le': 'utf-16-le', 'utf-16be': 'utf-16-be'}
MARK = {'utf-8-sig': b'\xef\xbb\xbf', 'utf-16le': b'\xff\xfe', 'utf-16be': b'\xfe\xff'}
LE = re.compile(r'\r\n|\n|\r')
def load(t):
    raw = open(os.path.join(SRC, t['file']), 'rb').read()
    m = MARK.get(t['encoding'], b'')
    if m and raw.startswith(m): raw = raw[len(m):]
    codec = CODECS[t['encoding']]
    text = raw.decode(codec, 'surrogatepass' if 'utf-16' in codec else 'replace')
    lines = LE.split(text)
    if lines and not lines[-1]: lines.pop()
    return lines
def remap(t, mapping):
    t = json.loads(json.dumps(t))
    for u in t['units']: u['starts'] = sorted({mapping[s] for s in u['starts'] if s in mapping})
    t['neutral'] = sorted({mapping[s] for s in t['neutral'] if s in mapping})
    t['traps'] = [dict(x, line=mapping[x['line']]) for x in t['traps'] if x['line'] in mapping]
    if t.get('front_end') in mapping: t['front_end'] = mapping[t['front_end']]
    return t
def write(dst, t, lines, enc, eol):
    codec = CODECS[enc]
    body = eol.join(lines) + eol
    try: data = MARK.get(enc, b'') + body.encode(codec, 'surrogatepass' if 'utf-16' in codec else 'strict')
    except UnicodeEncodeError: return False
    t['encoding'] = enc; t['lines'] = len(lines)
    open(os.path.join(dst, 'novels', t['name'] + '.txt'), 'wb').write(data)
    json.dump(t, open(os.path.join(dst, 'truth', t['name'] + '.json'), 'w'), ensure_ascii=False)
    return True
BL = ' \t\u3000'
variants = {
  'gb18030_crlf': lambda e: ('gb18030' if e != 'cp950' else 'cp950', '\r\n', None),
  'utf8_lf': lambda e: ('utf-8', '\n', None),
  'utf16le': lambda e: ('utf-16le', '\r\n', None),
  'no_blank_lines': lambda e: (e, '\r\n', 'noblank'),
  'blank_after_every_line': lambda e: (e, '\r\n', 'blankafter'),
  'indented': lambda e: (e, '\r\n', 'indent'),
  'unindented': lambda e: (e, '\n', 'unindent'),
  'headings_removed': lambda e: (e, '\r\n', 'strip'),
}
for vname, f in variants.items():
    dst = os.path.join(DST, vname)
    shutil.rmtree(dst, ignore_errors=True)
    os.makedirs(os.path.join(dst, 'novels')); os.makedirs(os.path.join(dst, 'truth'))
    shutil.copy(os.path.join(SRC, 'score.py'), dst)
    for tn in sorted(os.listdir(os.path.join(SRC, 'truth'))):
        t = json.load(open(os.path.join(SRC, 'truth', tn), encoding='utf-8'))
        lines = load(t)
        enc, eol, op = f(t['encoding'])
        mapping = {i + 1: i + 1 for i in range(len(lines))}
        if op == 'noblank':
            new, mapping = [], {}
            for i, l in enumerate(lines):
                if l.strip(BL) or i == 0: new.append(l)
                mapping[i + 1] = len(new) if l.strip(BL) else len(new) + 1
            lines = new
        elif op == 'blankafter':
            new, mapping = [], {}
            for i, l in enumerate(lines):
                new.append(l); mapping[i + 1] = len(new)
                if l.strip(BL): new.append('')
            lines = new
        elif op == 'strip':
            starts = {n for u in t['units'] for n in u['starts']}
            new, mapping = [], {}
            for i, l in enumerate(lines):
                if i + 1 in starts: mapping[i + 1] = len(new) + 1; continue
                new.append(l); mapping[i + 1] = len(new)
            lines = new
        elif op == 'indent':
            lines = [('\u3000\u3000' + l.lstrip(BL)) if l.strip(BL) else l for l in lines]
        elif op == 'unindent':
            lines = [l.lstrip(BL) for l in lines]
        t = remap(t, mapping)
        if op == 'strip': t['units'] = []
        if not write(dst, t, lines, enc, eol):
            os.remove(os.path.join(dst, 'truth', tn)) if os.path.exists(os.path.join(dst, 'truth', tn)) else None
print('ok')
