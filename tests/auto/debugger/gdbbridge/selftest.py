# Runs inside gdb: gdb -nx -batch -x selftest.py, with
#   VORTANE_BRIDGE_DIR      the folder of gdbbridge.py
#   VORTANE_BRIDGE_PROGRAM  the fixture program
#   VORTANE_BRIDGE_KIND     "locals" or "qtlocals"
#   VORTANE_BRIDGE_OUTPUT   a folder for the answers the C++ side reads again
# Stops where the fixture says, asks the bridge for variables and compares
# what it answers with the tables below. Prints "FAIL: ..." per mismatch and
# quits with status 1 when there was one.

import binascii
import os
import sys
import tempfile

import gdb

bridgeDir = os.environ['VORTANE_BRIDGE_DIR']
program = os.environ['VORTANE_BRIDGE_PROGRAM']
kind = os.environ['VORTANE_BRIDGE_KIND']
outputDir = os.environ['VORTANE_BRIDGE_OUTPUT']

sys.path.insert(1, bridgeDir)
gdb.execute('set pagination off')
gdb.execute('set confirm off')
gdb.execute('set print thread-events off')
from gdbbridge import theDumper  # noqa: E402

failures = []
answers = []
theDumper.write = answers.append


def hexText(text):
    return binascii.hexlify(text.encode('utf-8')).decode('ascii')


# --- A small reader of the machine-interface text the bridge writes

def parseValue(text, pos):
    ch = text[pos]
    if ch == '"':
        out = []
        pos += 1
        while text[pos] != '"':
            if text[pos] == '\\':
                nxt = text[pos + 1]
                if nxt in '01234567':
                    out.append(chr(int(text[pos + 1:pos + 4], 8)))
                    pos += 4
                    continue
                out.append({'n': '\n', 'r': '\r', 't': '\t'}.get(nxt, nxt))
                pos += 2
            else:
                out.append(text[pos])
                pos += 1
        return ''.join(out), pos + 1
    closing = '}' if ch == '{' else ']'
    pos += 1
    tuple_ = {}
    list_ = []
    while text[pos] != closing:
        if text[pos] in '{["':
            value, pos = parseValue(text, pos)
            list_.append(value)
        else:
            eq = text.index('=', pos)
            name = text[pos:eq]
            value, pos = parseValue(text, eq + 1)
            if ch == '{':
                tuple_[name] = value
            else:
                list_.append(value)
        if text[pos] == ',':
            pos += 1
    return (tuple_ if ch == '{' else list_), pos + 1


def parseAnswer(text):
    return parseValue('{' + text + '}', 0)[0]


def decoded(item):
    value = item.get('value', '')
    encoding = item.get('valueencoded', '')
    raw = binascii.unhexlify(value) if encoding in ('6', '7', '8', '9') else b''
    if encoding == '8':
        return '"' + raw.decode('utf-32-le', 'replace') + '"'
    if encoding == '9':
        return '"' + raw.decode('utf-8', 'replace') + '"'
    if encoding == '7':
        return '"' + raw.decode('utf-16-le', 'replace') + '"'
    if encoding == '6':
        return '"' + raw.decode('latin-1') + '"'
    if encoding == '34':
        return '<%s items>' % value
    if encoding == '39':
        return '{...}'
    return value


def arrayValues(item):
    data = binascii.unhexlify(item['arraydata'])
    size = {'17': 1, '19': 4, '20': 8}[item['arrayencoding']]
    return [str(int.from_bytes(data[i:i + size], 'little', signed=True))
            for i in range(0, len(data), size)]


def fetch(**args):
    del answers[:]
    theDumper.fetchVariables(args)
    if len(answers) != 1:
        failures.append('expected one answer, got %d' % len(answers))
        return {}, ''
    text = answers[0]
    return parseAnswer(text), text


def index(answer):
    """iname -> item for the whole tree, each child completed as the IDE's
    reader completes it: the iname and name from its position, the type and
    child count from the parent's "childtype" and "childnumchild"."""
    result = {}

    def walk(parent):
        result[parent['iname']] = parent
        shared = {}
        if 'childtype' in parent:
            shared['type'] = parent['childtype']
        if 'childnumchild' in parent:
            shared['numchild'] = parent['childnumchild']
        for position, child in enumerate(parent.get('children', [])):
            for key, value in shared.items():
                child.setdefault(key, value)
            child.setdefault('name', str(position))
            child.setdefault('iname', parent['iname'] + '.' + child['name'])
            walk(child)
    for item in answer.get('data', []):
        walk(item)
    return result


def check(label, actual, expected):
    if actual != expected:
        failures.append('%s: got %r, expected %r' % (label, actual, expected))


def checkItems(label, items, table):
    """table rows: iname, value, type (None: any), numchild (None: any), children sent."""
    for iname, value, typeName, numchild, hasChildren in table:
        item = items.get(iname)
        if item is None:
            failures.append('%s: no item %s' % (label, iname))
            continue
        if value is not None:
            check('%s %s value' % (label, iname), decoded(item), value)
        if typeName is not None:
            check('%s %s type' % (label, iname), item.get('type'), typeName)
        if numchild is not None:
            check('%s %s numchild' % (label, iname), item.get('numchild'), numchild)
        sent = 'children' in item or 'arraydata' in item
        check('%s %s children sent' % (label, iname), sent, hasChildren)


def save(name, text):
    with open(os.path.join(outputDir, name), 'w', encoding='utf-8') as f:
        f.write(text)


def stopAt(function, hits=1):
    gdb.execute('break ' + function, to_string=True)
    gdb.execute('run', to_string=True)
    for _ in range(hits - 1):
        gdb.execute('continue', to_string=True)
    gdb.execute('up', to_string=True)


def testScalars():
    answer, _ = fetch()
    items = index(answer)
    checkItems('scalars', items, [
        ('local.i', '42', 'int', '0', False),
        ('local.u', '4000000000', 'unsigned int', '0', False),
        ('local.ll', '-1234567890123', 'long long', '0', False),
        ('local.d', '2.5', 'double', '0', False),
        ('local.b', 'true', 'bool', '0', False),
        ('local.c', "120 'x'", 'char', '0', False),
        ('local.text', '"hello"', 'char [16]', '16', False),
        ('local.pointer', None, 'int *', '1', False),
        ('local.point', '{...}', 'Point', '3', False),
    ])
    check('partial of a full update', answer.get('partial'), '0')
    sizes = {binascii.unhexlify(t['name']).decode(): t['size'] for t in answer['typeinfo']}
    check('typeinfo of Point', sizes.get('Point'), '24')

    answer, text = fetch(expanded=['local.point', 'local.pointer'])
    save('scalars.answer', text)
    items = index(answer)
    checkItems('expanded', items, [
        ('local.point', '{...}', 'Point', '3', True),
        ('local.point.x', '3', 'int', '0', False),
        ('local.point.y', '1.5', 'double', '0', False),
        ('local.point.name', '"origin"', 'const char *', '0', False),
        ('local.pointer.*', '42', 'int', '0', False),
    ])
    check('struct members in order of name', [c['name'] for c in items['local.point']['children']],
          ['name', 'x', 'y'])
    answer, _ = fetch(expanded=['local.point'], sortstructs=False)
    check('struct members in declared order',
          [c['name'] for c in index(answer)['local.point']['children']], ['x', 'y', 'name'])

    # Display formats: one item, then every item of a type.
    items = index(fetch(formats={'local.i': 23})[0])
    check('hex format of one item', decoded(items['local.i']), '0x2a')
    check('other items keep theirs', decoded(items['local.u']), '4000000000')
    items = index(fetch(typeformats={'unsigned int': 23})[0])
    check('hex format of a type', decoded(items['local.u']), '0xee6b2800')
    check('other types keep theirs', decoded(items['local.i']), '42')

    # Expression evaluators, with what cannot be read sent as text.
    answer, _ = fetch(watchers=[{'iname': 'watch.3', 'exp': hexText('i * 2')},
                                {'iname': 'watch.4', 'exp': hexText('*(int *)0')},
                                {'iname': 'watch.5', 'exp': hexText('no_such_thing')}])
    items = index(answer)
    checkItems('watchers', items, [
        ('watch.3', '84', 'int', '0', False),
        ('watch.4', '<not accessible>', None, '0', False),
        ('watch.5', 'No symbol "no_such_thing" in current context.', None, '0', False),
    ])
    check('watcher name', items['watch.3'].get('wname'), hexText('i * 2'))

    # One item refreshed: only it comes back, with its children.
    answer, _ = fetch(expanded=['local.point'], partialvar='local.point')
    check('partial update items', [i['iname'] for i in answer['data']], ['local.point'])
    check('partial flag', answer.get('partial'), '1')
    check('partial update children', len(answer['data'][0].get('children', [])), 3)
    answer, _ = fetch(expanded=['local.point'], partialvar='local.point.x')
    check('partial update of a child', [i['iname'] for i in answer['data']], ['local.point.x'])

    # Without autoderef a pointer to a struct has a "*" child.
    gdb.execute('set var pointer = &point.x', to_string=True)
    theDumper.assignValue({'type': hexText('int'), 'expr': hexText('i'),
                           'value': hexText('42'), 'simpleType': True})
    theDumper.assignValue({'type': hexText('int'), 'expr': hexText('point.x'),
                           'value': hexText('40 + 2'), 'simpleType': True})
    items = index(fetch(expanded=['local.point'])[0])
    check('assigned and read again', decoded(items['local.point.x']), '42')
    for bad in ('1\nprint 5', '1\rprint 5'):
        try:
            theDumper.assignValue({'type': hexText('int'), 'expr': hexText('i'),
                                   'value': hexText(bad), 'simpleType': True})
            failures.append('a value with a line break was assigned')
        except Exception:
            pass

    try:
        theDumper.insertInterpreterBreakpoint({'file': 'x.py', 'line': 1})
        failures.append('an interpreter breakpoint was accepted')
    except gdb.GdbError:
        pass

    testRaisingDumper()


def testRaisingDumper():
    with tempfile.NamedTemporaryFile('w', suffix='.py', delete=False) as f:
        f.write('def qdump__Point(d, value):\n    raise RuntimeError("broken")\n')
        path = f.name
    try:
        theDumper.addDumperModule({'path': path})
        items = index(fetch()[0])
        check('a failing dumper falls back to the plain view',
              (decoded(items['local.point']), items['local.point'].get('numchild')),
              ('{...}', '3'))
        try:
            theDumper.fetchVariables({'passexceptions': True})
            failures.append('passexceptions did not pass the exception')
        except RuntimeError:
            pass
    finally:
        theDumper.dumperModules = [m for m in theDumper.dumperModules if m[1] != path]
        theDumper.dumpers.pop('Point', None)
        os.unlink(path)


def testContainers():
    expanded = ['local.s', 'local.v', 'local.l', 'local.m', 'local.m.0', 'local.m.1', 'local.owned',
                'local.shared']
    answer, text = fetch(expanded=expanded)
    save('containers.answer', text)
    items = index(answer)
    checkItems('containers', items, [
        ('local.s', '"Müller"', 'std::string', '0', False),
        ('local.v', '<5 items, capacity 5>', None, '5', True),
        ('local.l', '<2 items>', None, '2', True),
        ('local.l.0', '"a"', None, '0', False),
        ('local.l.1', '"bb"', None, '0', False),
        ('local.m', '<2 items>', None, '2', True),
        ('local.m.0', '1', 'int', '0', False),
        ('local.m.1', '2', 'int', '0', False),
        ('local.owned', None, None, '3', True),
        ('local.owned.x', '7', 'int', '0', False),
        ('local.owned.name', '"owned"', None, '0', False),
        ('local.shared', '9 (use count 1, weak count 0)', None, '0', False),
        ('local.big', '<100000 items, capacity 100000>', None, '100000', False),
        ('local.bigMap', '<10000 items>', None, '10000', False),
    ])
    check('vector elements', arrayValues(items['local.v']), ['1', '2', '3', '4', '5'])
    check('map keys', [binascii.unhexlify(c['key']).decode() for c in items['local.m']['children']],
          ['one', 'two'])

    items = index(fetch(expanded=['local.big', 'local.bigMap'])[0])
    check('children of a big vector', len(arrayValues(items['local.big'])), 10000)
    children = items['local.bigMap']['children']
    check('children of a big map', len(children), 10000)
    check('big map entry', (children[3]['key'], children[3]['value']), ('3', '9'))
    check('left out of a big vector', items['local.big'].get('morechildren'), '90000')
    check('nothing left out of a whole map', items['local.bigMap'].get('morechildren'), None)
    items = index(fetch(expanded=['local.big', 'local.bigMap'],
                        formats={'local.big': 12, 'local.bigMap': 12})[0])
    check('array limit of a format', len(arrayValues(items['local.big'])), 10)
    check('left out under a format', (items['local.big'].get('morechildren'),
                                      len(items['local.bigMap']['children']),
                                      items['local.bigMap'].get('morechildren')),
          ('99990', 10, '9990'))

    items = index(fetch(stringcutoff='2', displaystringlimit='100')[0])
    check('string cut at a whole character', decoded(items['local.s']), '"M"')
    check('length of the cut string', items['local.s'].get('valueelided'), '7')
    items = index(fetch(stringcutoff='100', displaystringlimit='3')[0])
    check('display limit', decoded(items['local.s']), '"Mü"')

    theDumper.assignValue({'type': hexText('std::string'), 'expr': hexText('s'),
                           'value': hexText('Müller & "Söhne"'), 'simpleType': False})
    items = index(fetch()[0])
    check('string assigned as UTF-8', decoded(items['local.s']), '"Müller & "Söhne""')


def testViews():
    expanded = ['local.values', 'local.__for_range', 'local.ages', 'local.scores', 'local.bob']
    answer, text = fetch(expanded=expanded)
    save('views.answer', text)
    items = index(answer)
    stringType = 'const std::__cxx11::basic_string<char, std::char_traits<char>, ' \
        'std::allocator<char> >'
    checkItems('views', items, [
        # References show what they refer to, under their own type.
        ('local.values', '<5 items, capacity 5>',
         'const std::vector<int, std::allocator<int> > &', '5', True),
        ('local.__for_range', '<5 items, capacity 5>', None, '5', True),
        ('local.copy', '<5 items, capacity 5>', None, '5', False),
        ('local.owner', '31 (use count 1, weak count 1)', 'std::shared_ptr<int>', '0', False),
        ('local.observer', '31 (use count 1, weak count 1)', 'std::weak_ptr<int>', '0', False),
        # Entries named by their keys, as QMap's are.
        ('local.ages', '<2 items>', None, '2', True),
        ('local.ages.0', '31', 'int', '0', False),
        ('local.ages.1', '42', 'int', '0', False),
        ('local.scores', '<1 items>', None, '1', True),
        ('local.scores.0', '31', 'int', '0', False),
        # Iterators show what they point to.
        ('local.third', '3', 'std::vector<int, std::allocator<int> >::iterator', '0', False),
        ('local.__for_begin', '3', None, '0', False),
        ('local.bob', None, None, '2', True),
        ('local.bob.first', '"bob"', stringType, '0', False),
        ('local.bob.second', '42', 'int', '0', False),
        ('local.ben', '"ben"', None, '0', False),
    ])
    check('references to vectors', (arrayValues(items['local.values']),
                                    arrayValues(items['local.__for_range'])),
          (['1', '2', '3', '4', '5'], ['1', '2', '3', '4', '5']))
    check('keys', [binascii.unhexlify(c['key']).decode() for c in
                   items['local.ages']['children'] + items['local.scores']['children']],
          ['alice', 'bob', 'alice'])

    # An expired observer says so rather than show what was freed.
    counts = 'owner._M_refcount._M_pi->_M_use_count = %d, owner._M_refcount._M_pi->_M_weak_count = %d'
    gdb.execute('print ' + counts % (0, 1), to_string=True)
    items = index(fetch()[0])
    check('expired weak_ptr', decoded(items['local.observer']), '(expired, weak count 1)')
    gdb.execute('print ' + counts % (1, 2), to_string=True)


def testQt():
    expanded = ['local.string', 'local.bytes', 'local.list', 'local.vector', 'local.map',
                'local.hash']
    answer, text = fetch(expanded=expanded, watchers=[
        {'iname': 'watch.0', 'exp': hexText('label')}])
    save('qtlocals.answer', text)
    items = index(answer)
    checkItems('qt', items, [
        ('local.string', '"Grüße"', 'QString', '0', False),
        ('local.bytes', '"abc\0def"', 'QByteArray', '7', True),
        ('local.list', '<3 items>', 'QList<int>', '3', True),
        ('local.list.0', '1', 'int', '0', False),
        ('local.list.2', '3', 'int', '0', False),
        ('local.vector', '<2 items>', 'QVector<QString>', '2', True),
        ('local.vector.0', '"x"', 'QString', '0', False),
        ('local.vector.1', '"yz"', 'QString', '0', False),
        ('local.map', '<1 items>', None, '1', True),
        ('local.map.0', '1', 'int', '0', False),
        ('local.hash', '<2 items>', None, '2', True),
        ('local.label', '"probe"', 'QLabel', None, False),
        ('watch.0', '"probe"', None, None, False),
    ])
    check('map key', binascii.unhexlify(items['local.map.0']['key']).decode('utf-16-le'), 'one')
    hashed = sorted((c['key'], decoded(c)) for c in items['local.hash']['children'])
    check('hash entries', hashed, [('1', '"one"'), ('2', '"two"')])

    theDumper.assignValue({'type': hexText('QString'), 'expr': hexText('string'),
                           'value': hexText('Straße'), 'simpleType': False})
    check('QString assigned as UTF-8', decoded(index(fetch()[0])['local.string']), '"Straße"')


def testMoreTypes():
    expanded = ['local.numbers', 'local.ages', 'local.ages.0', 'local.bits', 'local.names',
                'local.names.0', 'local.derived', 'local.derived.@1', 'local.null',
                'local.dangling']
    answer, text = fetch(expanded=expanded)
    save('moretypes.answer', text)
    items = index(answer)
    checkItems('more', items, [
        ('local.numbers', '<3 items>', None, '3', True),
        ('local.numbers.0', '1', 'int', '0', False),
        ('local.numbers.2', '3', 'int', '0', False),
        ('local.ages', '<1 items>', None, '1', True),
        ('local.ages.0', '31', 'int', '0', False),
        ('local.bits', '<4 items, capacity 64>', None, '4', True),
        ('local.bits.0', 'true', 'bool', '0', False),
        ('local.bits.1', 'false', 'bool', '0', False),
        ('local.bits.3', 'true', 'bool', '0', False),
        ('local.wide', '"Grüße"', 'std::wstring', '0', False),
        ('local.names', '<2 items>', None, '2', True),
        ('local.names.0', '"a"', None, '0', False),
        ('local.derived', '{...}', 'Derived', '4', True),
        ('local.derived.@1', '{...}', 'Base', '1', True),
        ('local.derived.@1.id', '4', 'int', '0', False),
        ('local.derived.flag', '1', 'unsigned int', '0', False),
        ('local.derived.level', '5', 'unsigned int', '0', False),
        ('local.colour', 'Green (5)', 'Colour', '0', False),
        ('local.null', '0x0', 'int *', '0', False),
        ('local.dangling', '0x10', 'int *', '0', False),
        ('local.reference', '17', 'int &', '0', False),
    ])
    check('key of an unordered map', binascii.unhexlify(items['local.ages.0']['key']).decode(),
          'anna')
    check('bit field', (items['local.derived.level'].get('bitpos'),
                        items['local.derived.level'].get('bitsize')), ('33', '3'))
    check('base class name', items['local.derived.@1']['name'], '[Base]')
    check('function pointer', 'twice' in decoded(items['local.function']), True)
    items = index(fetch(formats={'local.bits': 12}, expanded=['local.bits'])[0])
    check('children under an array limit', len(items['local.bits']['children']), 4)

    # Without the dumpers a string is a plain struct.
    items = index(fetch(fancy=False)[0])
    check('plain view without dumpers', decoded(items['local.wide']), '{...}')

    # What cannot be read is said, never shown as 0.
    gdb.execute('break stopOptimized', to_string=True)
    gdb.execute('continue', to_string=True)
    gdb.execute('up', to_string=True)
    items = index(fetch()[0])
    checkItems('optimized', items, [('local.x', '<optimized out>', 'int', '0', False)])
    check('optimized out is not editable', items['local.x'].get('valueeditable'), 'false')


try:
    theDumper.loadDumpers({})
    gdb.execute('file ' + program, to_string=True)
    if kind == 'locals':
        stopAt('stop1')
        testScalars()
        gdb.execute('continue', to_string=True)
        gdb.execute('up', to_string=True)
        testContainers()
        gdb.execute('break stop2', to_string=True)
        gdb.execute('continue', to_string=True)
        gdb.execute('up', to_string=True)
        testViews()
    elif kind == 'moretypes':
        stopAt('stop')
        testMoreTypes()
    else:
        gdb.execute('set environment QT_HASH_SEED=0')
        gdb.execute('set environment QT_QPA_PLATFORM=offscreen')
        stopAt('stop')
        testQt()
except Exception as error:
    import traceback
    traceback.print_exc()
    failures.append('self-test stopped: %s' % error)

for failure in failures:
    print('FAIL: ' + failure)
print('SELFTEST %s: %d failures' % (kind, len(failures)))
sys.stdout.flush()
gdb.execute('kill', to_string=True) if gdb.selected_inferior().pid else None
gdb.execute('quit %d' % (1 if failures else 0))
