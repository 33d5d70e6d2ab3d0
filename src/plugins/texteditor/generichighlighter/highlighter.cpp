/*
 * Colours text one block at a time by running a stack of contexts over the line, each context
 * bringing the rules tried at the current offset. The int state of a block packs a 12-bit number
 * for its context stack under its folding depth, so the next block can rebuild both without the
 * earlier text. Rules store format pointers per character, and these go to the base class in one
 * pass at the end. Folding comes either from named regions opened and closed by rules or from
 * indentation. Blocks must be taken in order, as each one reads the state and formatter data left
 * by the block before it.
 */
#include "highlighter.h"

#include "context.h"
#include "highlightdefinition.h"
#include "highlighterexception.h"
#include "highlightercodeformatterdata.h"
#include "itemdata.h"
#include "manager.h"
#include "progressdata.h"
#include "rule.h"

#include <texteditor/tabsettings.h>
#include <texteditor/textdocumentlayout.h>

#include <core/messagemanager.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QSet>
#include <QTextBlock>

#include <algorithm>

namespace TextEditor {

using namespace Internal;

namespace {

const QLatin1String kStay("#stay");
const QLatin1String kPop("#pop");
// A block state is depth shifted up by these bits, with the observable state below: depth 2 with
// state 3 is 2 * 4096 + 3 = 8195, and 8195 & 4095 gives 3 back while 8195 >> 12 gives 2.
const int kObservableBits = 12;
const int kObservableMask = (1 << kObservableBits) - 1;
// The observable state has 12 bits: 3 to 4095 are the persistent states.
const int kLastPersistentState = kObservableMask;
// Beyond this the depth would not fit above the observable bits of an int.
const int kMaximumFoldingDepth = (1 << (31 - kObservableBits)) - 1;
// A definition that pushes without end must not eat the memory.
const int kMaximumStackDepth = 512;
// Context switches at one offset without progress before we step over a character.
const int kMaximumStalledSwitches = 64;

// Both values are positions in formatCategories(). Category 0 also means that nothing is written
// for the text, see applyItemFormat().
enum FormatCategory { NormalCategory = 0, VisualWhitespaceCategory = 1 };

// The position in this list is the category number that defaultStyleCategories() refers to, so
// entries cannot be moved or inserted without renumbering that table. For example dsPreprocessor
// maps to 16, the last entry, C_PREPROCESSOR. C_TEXT appears again at 10, 11, 13 and 14 because
// those categories, unlike 0, are written and can carry the customizations of an item data.
const QVector<TextStyle> &formatCategories()
{
    static const QVector<TextStyle> categories = {
        C_TEXT, C_VISUAL_WHITESPACE, C_KEYWORD, C_TYPE, C_COMMENT, C_NUMBER, C_NUMBER, C_NUMBER,
        C_STRING, C_STRING, C_TEXT, C_TEXT, C_FUNCTION, C_TEXT, C_TEXT, C_LOCAL, C_PREPROCESSOR};
    return categories;
}

// The keys serve two purposes: they give the category of a style, and they are the list of names
// that isKnownDefaultStyle() accepts.
const QHash<QString, int> &defaultStyleCategories()
{
    static const QHash<QString, int> categories = {
        {QStringLiteral("dsNormal"), 0},   {QStringLiteral("dsKeyword"), 2},
        {QStringLiteral("dsDataType"), 3}, {QStringLiteral("dsComment"), 4},
        {QStringLiteral("dsDecVal"), 5},   {QStringLiteral("dsBaseN"), 6},
        {QStringLiteral("dsFloat"), 7},    {QStringLiteral("dsChar"), 8},
        {QStringLiteral("dsString"), 9},   {QStringLiteral("dsAlert"), 10},
        {QStringLiteral("dsError"), 11},   {QStringLiteral("dsFunction"), 12},
        {QStringLiteral("dsRegionMarker"), 13}, {QStringLiteral("dsOthers"), 14},
        {QStringLiteral("dsIdentifier"), 15},
        // The newer default styles, mapped to the nearest text style we have.
        {QStringLiteral("dsControlFlow"), 2},     {QStringLiteral("dsBuiltIn"), 2},
        {QStringLiteral("dsAttribute"), 2},       {QStringLiteral("dsPreprocessor"), 16},
        {QStringLiteral("dsImport"), 16},         {QStringLiteral("dsConstant"), 5},
        {QStringLiteral("dsSpecialChar"), 8},     {QStringLiteral("dsSpecialString"), 9},
        {QStringLiteral("dsVerbatimString"), 9},  {QStringLiteral("dsDocumentation"), 4},
        {QStringLiteral("dsAnnotation"), 4},      {QStringLiteral("dsCommentVar"), 4},
        {QStringLiteral("dsInformation"), 4},     {QStringLiteral("dsWarning"), 4},
        {QStringLiteral("dsExtension"), 3},       {QStringLiteral("dsOperator"), 0},
        {QStringLiteral("dsVariable"), 0}};
    return categories;
}

// An unknown style falls back to 0, the normal category, so its text is left unformatted instead
// of raising an error.
int categoryForStyle(const QString &style)
{
    return defaultStyleCategories().value(style, 0);
}

int observable(int state)
{
    return state & kObservableMask;
}

// An empty instruction counts the same as "#stay": the stack and the block state are left as they
// are.
bool isNoChange(const QString &instruction)
{
    return instruction.isEmpty() || instruction == kStay;
}

// An empty text is blank too, which the folding by indentation relies on for empty lines.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Gives the block's formatter data, creating it on first use. The dynamic_cast yields null both
// for absent data and for data of another type, and in either case a new object is installed. The
// result is null when the block has no user data, as may happen for the block before the first.
HighlighterCodeFormatterData *formatterData(const QTextBlock &block)
{
    TextBlockUserData *userData = TextDocumentLayout::userData(block);
    if (!userData)
        return nullptr;
    auto data = dynamic_cast<HighlighterCodeFormatterData *>(userData->codeFormatterData());
    if (!data) {
        data = new HighlighterCodeFormatterData;
        userData->setCodeFormatterData(data);
    }
    return data;
}

// Works on its own copy of the category's format and changes just the attributes that the item
// data specifies, so the rest still follows the font settings. An underline specified as off is
// written explicitly, because it has to override one in the base format.
QTextCharFormat customized(QTextCharFormat format, const ItemData &itemData)
{
    if (itemData.color().isValid())
        format.setForeground(itemData.color());
    if (itemData.isItalicSpecified())
        format.setFontItalic(itemData.isItalic());
    if (itemData.isBoldSpecified())
        format.setFontWeight(itemData.isBold() ? QFont::Bold : QFont::Normal);
    if (itemData.isUnderlinedSpecified()) {
        format.setUnderlineStyle(itemData.isUnderlined() ? QTextCharFormat::SingleUnderline
                                                         : QTextCharFormat::NoUnderline);
    }
    if (itemData.isStrikeOutSpecified())
        format.setFontStrikeOut(itemData.isStrikeOut());
    return format;
}

// Walks the rules depth first and appends definitions not yet listed. The set of seen rules is
// shared by the whole search: a rule reachable from several contexts is walked once, and a cycle
// among children would end there.
void collectRuleDefinitions(const QList<QSharedPointer<Rule>> &rules, QSet<const Rule *> *seenRules,
                            QList<QSharedPointer<HighlightDefinition>> *definitions)
{
    for (const QSharedPointer<Rule> &rule : rules) {
        if (seenRules->contains(rule.data()))
            continue;
        seenRules->insert(rule.data());
        const QSharedPointer<HighlightDefinition> definition = rule->definition();
        if (definition && !definitions->contains(definition))
            definitions->append(definition);
        collectRuleDefinitions(rule->children(), seenRules, definitions);
    }
}

// The definition and every one whose rules it includes, which are looked up
// by name while highlighting.
QList<QSharedPointer<HighlightDefinition>> reachableDefinitions(
    const QSharedPointer<HighlightDefinition> &definition)
{
    QList<QSharedPointer<HighlightDefinition>> definitions;
    if (!definition)
        return definitions;
    definitions.append(definition);
    QSet<const Rule *> seenRules;
    // The list grows while it is walked, hence the index instead of iterators and the copy of the
    // current pointer, which outlasts a reallocation. If A includes rules of B and B those of C,
    // step 0 appends B, step 1 appends C, and the loop ends after step 2.
    for (int i = 0; i < definitions.size(); ++i) {
        const QSharedPointer<HighlightDefinition> current = definitions.at(i);
        for (const QSharedPointer<Context> &context : current->contexts())
            collectRuleDefinitions(context->rules(), &seenRules, &definitions);
    }
    return definitions;
}

} // namespace

bool Highlighter::isKnownDefaultStyle(const QString &style)
{
    return defaultStyleCategories().contains(style);
}

Highlighter::Highlighter(QTextDocument *parent)
    : SyntaxHighlighter(parent)
{
    setTextFormatCategories(formatCategories());
}

Highlighter::~Highlighter() = default;

void Highlighter::setFontSettings(const FontSettings &fontSettings)
{
    SyntaxHighlighter::setFontSettings(fontSettings);
    // Resolved item formats are not rebuilt here. They carry the generation they were made for,
    // and applyItemFormat() refreshes one when it is next used.
    ++m_fontGeneration;
}

void Highlighter::setTabSettings(const TabSettings &tabSettings)
{
    // The address is kept, not a copy, so the caller's object has to outlive its use here. Changes
    // to it take effect when blocks are highlighted again.
    m_tabSettings = &tabSettings;
}

void Highlighter::setDefaultContext(const ContextPtr &defaultContext)
{
    m_defaultContext = defaultContext;
    if (!defaultContext)
        return;
    // The stack that holds nothing but the default context is tied to the Default state, so
    // popping back to it from a persistent state finds Default again. The 0 is the sequence of the
    // empty stack below it.
    m_persistentStates.insert(sequenceFor(0, defaultContext->id()), Default);
    const DefinitionPtr definition = defaultContext->definition();
    m_indentationFolding = definition && definition->isIndentationBasedFolding();
    m_definitions = reachableDefinitions(definition);
}

// The id is reported even if the definition could not be loaded or is invalid, so a caller can
// tell that case from a document for which no definition is known, where the id is empty. In both
// cases the default context stays as it was.
void Highlighter::setMimeType(const Utils::MimeType &mimeType, const QString &filePath,
                              QString *foundDefinitionId)
{
    Manager *manager = Manager::instance();
    const QString id = manager->definitionIdForDocument(mimeType, filePath);
    if (!id.isEmpty()) {
        const DefinitionPtr definition = manager->highlightDefinition(id);
        if (definition && definition->isValid()) {
            try {
                setDefaultContext(definition->initialContext());
            } catch (const HighlighterException &) {
                // A valid definition names a context that it created.
            }
        }
    }
    if (foundDefinitionId)
        *foundDefinitionId = id;
}

// Runs the rules if there is a default context, then marks the white space in any case, so that
// visible white space works without a definition too. An exception sets m_broken, which keeps
// later blocks out of the rules part and spares the user a message per line. Formats collected
// before the exception are still applied.
void Highlighter::highlightBlock(const QString &text)
{
    // A null entry means that no format is set for the character. The others point into
    // m_itemFormats or to m_whitespaceFormat, so those objects must keep their address until
    // applyCharFormats() has run.
    m_charFormats.assign(text.length(), nullptr);
    if (m_defaultContext && !m_broken) {
        try {
            setupBlock(text);
            // Must come before the scan and assign the current context, since the scan starts with
            // the rules of whatever context this leads to.
            followInstruction(m_currentContext->lineBeginContext(),
                              m_currentContext->definition(), true);
            {
                ProgressData progress;
                const int length = text.length();
                // No real offset equals -1, so the count of stalled switches starts afresh for
                // this line.
                m_stallOffset = -1;
                while (progress.offset() < length)
                    matchRules(text, length, &progress, false, m_currentContext->rules());
                // A continued line keeps its contexts open for the next one, so its line end
                // instruction is not followed. Otherwise the current context is not assigned
                // afterwards, as the scan is over and the stacks are about to be cleared.
                if (observable(currentBlockState()) != WillContinue) {
                    followInstruction(m_currentContext->lineEndContext(),
                                      m_currentContext->definition(), false);
                }
            }
            // setupBlock() pushes onto empty stacks. What the next line needs is already in the
            // block state and in m_savedStacks.
            m_contextStack.clear();
            m_sequenceStack.clear();

            if (m_indentationFolding) {
                foldByIndentation(text);
            } else {
                foldByRegions();
                // Rules may have changed m_foldingDepth after the state was last set. Writing it
                // again with the same observable part stores the final depth, from which the next
                // line starts.
                setCurrentBlockState(blockState(observable(currentBlockState())));
            }

            Parentheses parentheses;
            // Counting first allows a single allocation of the right size. The text f(a[0]) gives
            // 4 entries, at the positions 1, 3, 5 and 6.
            const int brackets = int(std::count_if(text.cbegin(), text.cend(), [](QChar c) {
                return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')
                       || c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
            }));
            parentheses.reserve(brackets);
            for (int i = 0; i < text.length(); ++i) {
                const QChar c = text.at(i);
                if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
                    parentheses.append(Parenthesis(Parenthesis::Opened, c, i));
                else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
                    parentheses.append(Parenthesis(Parenthesis::Closed, c, i));
            }
            TextDocumentLayout::setParentheses(currentBlock(), parentheses);
        } catch (const HighlighterException &exception) {
            m_contextStack.clear();
            m_sequenceStack.clear();
            Core::MessageManager::write(
                QCoreApplication::translate("GenericHighlighter", "Generic highlighter error: ")
                    + exception.message,
                Core::MessageManager::WithFocus);
            m_broken = true;
        }
    }
    m_whitespaceFormat = formatForCategory(VisualWhitespaceCategory);
    for (int i = 0; i < text.length(); ++i) {
        if (text.at(i).isSpace())
            m_charFormats[i] = &m_whitespaceFormat;
    }
    applyCharFormats();
}

// The formats go to the base class in one ordered pass of runs, with the
// white space over the rules' formats: written as they come, the white
// space would go back over the line and cost the base class a comparison
// of formats per character.
void Highlighter::applyCharFormats()
{
    const int length = int(m_charFormats.size());
    int i = 0;
    while (i < length) {
        const QTextCharFormat *format = m_charFormats[i];
        const int start = i;
        // Comparing pointers is enough to find a run, as characters of the same item data share
        // one format object. With a keyword format on "int" and none on "x", the line "int x"
        // leads to two calls: 3 characters from 0, and the white space at 3.
        while (i < length && m_charFormats[i] == format)
            ++i;
        if (format)
            setFormat(start, i - start, *format);
    }
}

// The context stack at the start of the line, from the state of the line before.
void Highlighter::setupBlock(const QString &text)
{
    // Has to look at the state from the last highlighting of this block before the code below
    // overwrites it.
    if (observable(currentBlockState()) == WillContinue)
        checkContinuation(text);

    const int previousState = previousBlockState();
    HighlighterCodeFormatterData *data = formatterData(currentBlock());
    // The value -1 stands for no line before or one without a state. It is tested before the bits
    // are taken apart, since the mask would turn it into 4095, which is a valid persistent state.
    if (previousState == -1) {
        m_foldingDepth = 0;
        pushContext(m_defaultContext);
        setCurrentBlockState(0);
        // Nothing is open before the first line, also when it is highlighted again.
        data->m_openRegions.clear();
    } else {
        m_foldingDepth = previousState >> kObservableBits;
        switch (observable(previousState)) {
        case Default:
            pushContext(m_defaultContext);
            setCurrentBlockState(blockState(Default));
            break;
        case WillContinue:
            continueFromWillContinue();
            break;
        case Continued:
            continueFromContinued();
            break;
        default:
            continueFromPersistent();
            break;
        }
        // The regions open at the start of this line are those open at the end of the line before.
        // Whatever an earlier highlighting left here is replaced, as trackRegions() pushes and
        // pops on this stack during the scan. The comparison avoids copying an equal stack.
        const HighlighterCodeFormatterData *previousData = formatterData(currentBlock().previous());
        if (previousData && data->m_openRegions != previousData->m_openRegions)
            data->m_openRegions = previousData->m_openRegions;
    }
    // If no stack was saved for the state, the stack is still empty here, and this call puts the
    // default context on it.
    assignCurrentContext();
}

// The line ended with a continuation when it was highlighted last.
void Highlighter::checkContinuation(const QString &text)
{
    const bool continues = text.endsWith(QLatin1Char('\\'));
    QTextBlock next = currentBlock().next();
    if (next.isValid() && !continues && observable(next.userState()) != Continued)
        next.setUserState(blockState(Continued));
    if (!continues)
        setCurrentBlockState(blockState(formatterData(currentBlock())->m_originalObservableState));
}

void Highlighter::continueFromWillContinue()
{
    const HighlighterCodeFormatterData *previousData = formatterData(currentBlock().previous());
    // The stack is found through m_continuationState, as the state WillContinue itself is the same
    // for all continued lines and does not tell their stacks apart.
    pushSavedStack(previousData->m_continuationState);
    formatterData(currentBlock())->m_originalObservableState
        = previousData->m_originalObservableState;
    // The test for -1 cannot be left to observable(), which would give 4095 for it.
    if (currentBlockState() == -1 || observable(currentBlockState()) == Default)
        setCurrentBlockState(blockState(Continued));
}

void Highlighter::continueFromContinued()
{
    const HighlighterCodeFormatterData *previousData = formatterData(currentBlock().previous());
    const int original = previousData->m_originalObservableState;
    // The state machine never chains continuations this way; start afresh if it does.
    ORB_ASSERT(previousData->m_originalObservableState != WillContinue
                   && previousData->m_originalObservableState != Continued,
               pushContext(m_defaultContext);
               setCurrentBlockState(blockState(Default));
               return);
    if (original == Default || original == -1)
        pushContext(m_defaultContext);
    else
        pushSavedStack(original);
    // The continuation is over, so this line takes the state from before it, with the folding
    // depth reached since.
    setCurrentBlockState(blockState(original));
}

void Highlighter::continueFromPersistent()
{
    // The number of a persistent state stands for a whole stack, which is restored as it was when
    // the number was given out, dynamic copies included.
    pushSavedStack(observable(previousBlockState()));
    setCurrentBlockState(previousBlockState());
}

void Highlighter::pushSavedStack(int state)
{
    const auto saved = m_savedStacks.constFind(state);
    if (saved == m_savedStacks.constEnd())
        return;
    // The contexts go through pushContext() one by one, bottom first, so that m_sequenceStack is
    // rebuilt along with m_contextStack. An unknown state pushes nothing and leaves it to
    // assignCurrentContext() to supply the default context.
    for (const ContextPtr &context : saved.value())
        pushContext(context);
}

void Highlighter::pushContext(const ContextPtr &context)
{
    // Taken before the append, because contextSequence() reads the top of the stack below the new
    // context. Both stacks always grow and shrink together.
    const int sequence = sequenceFor(contextSequence(), context->id());
    m_contextStack.append(context);
    m_sequenceStack.append(sequence);
}

// The sequence of a stack: the one below it followed by the id on top.
int Highlighter::sequenceFor(int below, const QString &id)
{
    // Starting from nothing, pushing A gives 1 for (0, A), B on top gives 2 for (1, B), and
    // another A gives 3 for (2, A). Reaching A, B again later gives 2 again. A single number thus
    // identifies a stack without comparing its ids, and 0 is left for the empty one.
    const QPair<int, QString> key(below, id);
    auto sequence = m_sequences.constFind(key);
    if (sequence == m_sequences.constEnd())
        sequence = m_sequences.insert(key, m_sequences.size() + 1);
    return sequence.value();
}

// The stack must not be empty. m_currentContext is not touched and keeps its context alive until
// assignCurrentContext() replaces it.
void Highlighter::popContext()
{
    m_contextStack.removeLast();
    m_sequenceStack.removeLast();
}

// The number of the sequence of ids on the stack, bottom first; 0 when it is empty.
int Highlighter::contextSequence() const
{
    return m_sequenceStack.isEmpty() ? 0 : m_sequenceStack.last();
}

// Remembers the state in force when a stack was first reached. changeContext() falls back to it
// after a pop to a stack that has no persistent state of its own.
void Highlighter::mapLeadingState(int sequence)
{
    if (!m_leadingStates.contains(sequence))
        m_leadingStates.insert(sequence, observable(currentBlockState()));
}

void Highlighter::mapPersistentState(int sequence)
{
    if (m_persistentStates.contains(sequence))
        return;
    // Once the observable bits are used up, further stacks are not kept:
    // lines ending in them end in the default state.
    if (m_nextPersistentState > kLastPersistentState)
        return;
    // The two tables belong together: one leads from the stack to its state at the end of a line,
    // the other from the state back to the stack at the start of the next.
    m_persistentStates.insert(sequence, m_nextPersistentState);
    m_savedStacks.insert(m_nextPersistentState, m_contextStack);
    ++m_nextPersistentState;
}

void Highlighter::followInstruction(const QString &instruction, const DefinitionPtr &definition,
                                    bool assign)
{
    if (!isNoChange(instruction))
        changeContext(instruction, definition, assign);
}

void Highlighter::changeContext(const QString &instruction, const DefinitionPtr &definition,
                                bool assign)
{
    if (instruction.startsWith(kPop)) {
        // "#pop#pop!Name" pops twice, then enters Name.
        const int bang = instruction.indexOf(QLatin1Char('!'));
        const int end = bang < 0 ? instruction.size() : bang;
        // The pop falls on the last character of a part. In "#pop#pop" that is at 3, where a "#"
        // follows, and at 7, where the instruction ends, so two contexts are popped.
        for (int i = 0; i < end; ++i) {
            // One pop for every non-empty part between the "#".
            if (instruction.at(i) == QLatin1Char('#')
                || (i + 1 < end && instruction.at(i + 1) != QLatin1Char('#'))) {
                continue;
            }
            if (m_contextStack.isEmpty()) {
                throw HighlighterException(
                    QCoreApplication::translate("GenericHighlighter", "Reached empty context."));
            }
            popContext();
        }
        // After the pops the state must describe the stack that is left: its persistent state if
        // it has one, else the state it was first reached in, else Default. Default, WillContinue
        // and Continued are kept as they are.
        if (observable(currentBlockState()) >= FirstPersistent) {
            const int sequence = contextSequence();
            const auto persistent = m_persistentStates.constFind(sequence);
            const int state = persistent != m_persistentStates.constEnd()
                                  ? persistent.value()
                                  : m_leadingStates.value(sequence, Default);
            setCurrentBlockState(blockState(state));
        }
        if (bang >= 0 && bang + 1 < instruction.size())
            enterContext(instruction.mid(bang + 1), definition);
    } else {
        enterContext(instruction, definition);
    }
    if (assign)
        assignCurrentContext();
}

void Highlighter::enterContext(const QString &name, const DefinitionPtr &definition)
{
    if (!definition) {
        throw HighlighterException(
            QCoreApplication::translate("GenericHighlighter", "Name \"%1\" not found.").arg(name));
    }
    const ContextPtr context = definition->context(name);
    // At the limit the switch is dropped and the current context goes on. A definition that keeps
    // pushing at one offset is then ended by stalledAt().
    if (m_contextStack.size() >= kMaximumStackDepth)
        return;
    if (context->isDynamic())
        pushDynamicCopy(context);
    else
        pushContext(context);

    // A context that stays open beyond the line needs a persistent state for the next line to
    // find. One that does not stay, entered while state 3 is in force, merely records 3 as the
    // leading state of its stack.
    const bool stays = m_contextStack.last()->lineEndContext() == kStay;
    if (stays || observable(currentBlockState()) >= FirstPersistent) {
        const int sequence = contextSequence();
        // Comes before the state is changed, as it records the state in which the stack was
        // reached.
        mapLeadingState(sequence);
        if (stays) {
            mapPersistentState(sequence);
            setCurrentBlockState(blockState(m_persistentStates.value(sequence, Default)));
        }
    }
}

void Highlighter::assignCurrentContext()
{
    if (m_contextStack.isEmpty())
        pushContext(m_defaultContext);
    m_currentContext = m_contextStack.last();
}

void Highlighter::pushDynamicCopy(const ContextPtr &context)
{
    const ContextPtr copy(new Context(*context));
    // The number makes the id of each copy its own and has to be set before pushContext() reads
    // the id. Two entries into the same dynamic context with different captures therefore get
    // different sequences, and different persistent states if they stay open.
    copy->appendIdNumber(m_dynamicCopies);
    copy->applyCaptures(m_captures);
    pushContext(copy);
    ++m_dynamicCopies;
}

// One step of the line scan at the current offset.
void Highlighter::matchRules(const QString &text, int length, ProgressData *progress,
                             bool childRules, const QList<RulePtr> &rules)
{
    // A context switch may destroy the context that holds the list: the
    // context of a line's rules is held here, the one of a rule's children
    // by the call that walks that rule.
    const QList<RulePtr> *walked = &rules;
    // The rules of a context are walked through those that may match at the
    // character of the offset; skipping the others changes nothing, as they
    // fail. The context is held, so its candidates stay valid.
    ContextPtr walkedContext = childRules ? ContextPtr() : m_currentContext;
    const int entryOffset = progress->offset();
    // Goes round again just for a fallthrough, which continues at the same offset with the rules
    // of another context. Every other way out returns to the caller, and the scan of the line then
    // passes the rules of the context current by then.
    for (;;) {
        bool contextChanged = false;
        bool matched = false;
        const QVector<int> *candidates = nullptr;
        int candidatesOffset = -1;
        for (int i = 0; progress->offset() < length;) {
            const int start = progress->offset();
            int index = i;
            if (walkedContext) {
                // The candidates depend on the character, so they are fetched again whenever a
                // match has moved the offset. Here i counts within the candidates, while index is
                // the position in the full rule list.
                if (start != candidatesOffset) {
                    candidates = &walkedContext->ruleCandidates(text.at(start));
                    candidatesOffset = start;
                }
                if (i >= candidates->size())
                    break;
                index = candidates->at(i);
            } else if (i >= walked->size()) {
                break;
            }
            const RulePtr &rule = walked->at(index);
            if (!rule->tryMatch(text, length, progress)) {
                ++i;
                continue;
            }
            matched = true;
            // Comes before the children are tried, because they share the progress object and
            // their own matches may clear the brace flags of this one.
            trackRegions(rule, progress);

            if (progress->isWillContinueLine()) {
                markWillContinue();
                progress->setWillContinueLine(false);
            } else {
                if (rule->hasChildren())
                    matchRules(text, length, progress, true, rule->children());
                // stalledAt() is asked only when the match consumed nothing, so switches that make
                // progress are not counted. A refused switch leaves the rule as a plain match.
                if (!isNoChange(rule->context())
                    && (progress->offset() != start || !stalledAt(start))) {
                    // Kept before the switch, since a dynamic context entered by it fills its copy
                    // with these captures.
                    m_captures = progress->captures();
                    changeContext(rule->context(), rule->definition(), true);
                    contextChanged = true;
                }
            }

            // A child's text is covered by the rule above it: if that rule takes 3 characters and
            // a child 2 more, all 5 get the format of the outer rule. After a switch
            // m_currentContext is already the new context, so a rule without item data is drawn
            // like the context it enters.
            if (!childRules && !rule->isLookAhead()) {
                if (rule->itemData().isEmpty()) {
                    applyItemFormat(start, progress->offset() - start,
                                    m_currentContext->itemData(), *m_currentContext);
                } else {
                    applyItemFormat(start, progress->offset() - start, rule->itemData(), *rule);
                }
            }

            if (contextChanged)
                break;
            // One matching child is enough; the rule above goes on from the offset it reached.
            if (childRules)
                return;
            // Matching nothing without a switch would match again forever.
            if (progress->offset() == start) {
                ++i;
                continue;
            }
            // At a new offset the first rules have precedence again, so the walk restarts.
            i = 0;
        }

        if (childRules)
            return;
        if (matched) {
            // Without a switch or progress the caller would come back with the same offset and
            // rules for ever. After a switch no step is taken, so that the new context sees this
            // character.
            if (!contextChanged && progress->offset() == entryOffset)
                stepOver(text, progress);
            return;
        }
        // A context that falls through to itself, or round a loop, steps over
        // the character instead.
        const QString fallthrough = m_currentContext->fallthroughContext();
        if (m_currentContext->isFallthrough() && !isNoChange(fallthrough)
            && !stalledAt(progress->offset())) {
            followInstruction(fallthrough, m_currentContext->definition(), true);
            walkedContext = m_currentContext;
            walked = &walkedContext->rules();
            continue;
        }
        stepOver(text, progress);
        return;
    }
}

void Highlighter::trackRegions(const RulePtr &rule, ProgressData *progress)
{
    if (m_indentationFolding)
        return;
    if (rule->beginRegion().isEmpty() && rule->endRegion().isEmpty()) {
        progress->clearBraceFlags();
        return;
    }
    HighlighterCodeFormatterData *data = formatterData(currentBlock());
    if (!rule->beginRegion().isEmpty()) {
        data->m_openRegions.push(rule->beginRegion());
        ++m_foldingDepth;
        if (progress->isOpeningBraceAtFirstNonSpace())
            ++data->m_foldingDelta;
    }
    // A region closes just when its name is on top. With "a" and then "b" open, an end of "a" is
    // ignored until "b" has been closed. A rule naming the same region as begin and end opens it
    // first and then closes it at once.
    if (!rule->endRegion().isEmpty() && !data->m_openRegions.isEmpty()
        && data->m_openRegions.top() == rule->endRegion()) {
        data->m_openRegions.pop();
        --m_foldingDepth;
        if (progress->isClosingBraceBeforeLineEnd())
            --data->m_foldingDelta;
    }
    progress->clearBraceFlags();
}

// Counts a context switch that made no progress at the offset; true when
// there were too many of them there.
bool Highlighter::stalledAt(int offset)
{
    if (offset != m_stallOffset) {
        m_stallOffset = offset;
        m_stallCount = 0;
    }
    // The first 64 switches at an offset are allowed and the 65th is refused.
    return ++m_stallCount > kMaximumStalledSwitches;
}

// No rule takes the character: it gets the context's format.
void Highlighter::stepOver(const QString &text, ProgressData *progress)
{
    const int offset = progress->offset();
    applyItemFormat(offset, 1, m_currentContext->itemData(), *m_currentContext);
    // The flag has to change before the offset moves on, as it tells later rules whether anything
    // but white space precedes them.
    if (progress->isOnlySpacesSoFar() && !text.at(offset).isSpace())
        progress->setOnlySpacesSoFar(false);
    progress->advance();
}

// The owner (a rule or a context) gives the definition that holds the item data.
template <class Owner>
void Highlighter::applyItemFormat(int offset, int count, const QString &itemDataName,
                                  const Owner &owner)
{
    if (count == 0)
        return;
    const HighlightDefinition *definition = owner.liveDefinition();
    if (!definition)
        return;
    ItemFormat *itemFormat = knownItemFormat(itemDataName, definition);
    if (!itemFormat)
        itemFormat = this->itemFormat(itemDataName, owner.definition());
    // Normal text keeps its null entry. This also ends the call for item data that the definition
    // lacks, before its itemData pointer would be used below.
    if (itemFormat->category == NormalCategory)
        return;
    const bool isCustomized = itemFormat->itemData->isCustomized();
    // Rebuilt when the font settings gave the category another format.
    if (itemFormat->fontGeneration != m_fontGeneration) {
        itemFormat->fontGeneration = m_fontGeneration;
        const QTextCharFormat base = formatForCategory(itemFormat->category);
        // An equal base leaves both formats untouched, so a change of settings that does not
        // affect the category costs one comparison.
        if (itemFormat->base != base) {
            itemFormat->base = base;
            if (isCustomized)
                itemFormat->format = customized(base, *itemFormat->itemData);
        }
    }
    const int end = std::min(offset + count, int(m_charFormats.size()));
    if (offset < 0 || offset >= end)
        return;
    std::fill(m_charFormats.begin() + offset, m_charFormats.begin() + end,
              isCustomized ? &itemFormat->format : &itemFormat->base);
}

// An item format resolved before; null when there is none yet.
Highlighter::ItemFormat *Highlighter::knownItemFormat(const QString &itemDataName,
                                                      const HighlightDefinition *definition)
{
    // A small table indexed by addresses spares hashing the name for every match. The shift drops
    // low bits that hardly differ between allocated objects. Names that fall on the same slot
    // simply replace each other.
    const quintptr key = (quintptr(itemDataName.constData()) ^ quintptr(definition)) >> 4;
    KnownItemFormat &known = m_knownItemFormats[key % m_knownItemFormats.size()];
    // Compares the address of the characters, not their content. That is reliable because the slot
    // holds its own QString, which shares the buffer and keeps it from being freed and reused for
    // another name. An equal name in another buffer takes the slower search below.
    if (definition == known.definition && itemDataName.constData() == known.name.constData())
        return known.format;
    for (auto &formats : m_itemFormats) {
        if (formats.first != definition)
            continue;
        auto it = formats.second.find(itemDataName);
        if (it == formats.second.end())
            return nullptr;
        known.name = itemDataName;
        known.definition = definition;
        known.format = &it.value();
        return known.format;
    }
    return nullptr;
}

Highlighter::ItemFormat *Highlighter::itemFormat(const QString &itemDataName,
                                                 const DefinitionPtr &definition)
{
    int index = 0;
    while (index < m_itemFormats.size() && m_itemFormats.at(index).first != definition.data())
        ++index;
    if (index == m_itemFormats.size())
        m_itemFormats.append(qMakePair(definition.data(), QHash<QString, ItemFormat>()));
    QHash<QString, ItemFormat> &formats = m_itemFormats[index].second;
    auto it = formats.find(itemDataName);
    if (it != formats.end())
        return &it.value();

    // A failed lookup is stored like a successful one, so the exception for a missing item data is
    // met once per name and definition and not on every match.
    ItemFormat itemFormat;
    try {
        itemFormat.itemData = definition->itemData(itemDataName);
        itemFormat.category = categoryForStyle(itemFormat.itemData->style());
    } catch (const HighlighterException &) {
        // Text of an item data that the definition lacks stays unformatted.
    }
    // The formats are filed under the definition's address. The shared pointer held in this list
    // keeps the object from being destroyed and its address from passing to another definition.
    if (!m_definitions.contains(definition))
        m_definitions.append(definition);
    return &formats.insert(itemDataName, itemFormat).value();
}

void Highlighter::markWillContinue()
{
    HighlighterCodeFormatterData *data = formatterData(currentBlock());
    const int state = observable(currentBlockState());
    if (state == Continued) {
        if (const HighlighterCodeFormatterData *previousData
            = formatterData(currentBlock().previous())) {
            data->m_originalObservableState = previousData->m_originalObservableState;
        }
    } else if (state != WillContinue) {
        // A line already in WillContinue is left out on purpose: its original state is known, and
        // WillContinue is no state to resume from.
        data->m_originalObservableState = state;
    }

    const int sequence = contextSequence();
    mapPersistentState(sequence);
    data->m_continuationState = m_persistentStates.value(sequence, -1);
    // mapPersistentState() saves a stack only along with a new number. The stack of the default
    // context alone got its state in setDefaultContext() without being saved, so without this line
    // the next line would not find it.
    if (data->m_continuationState != -1)
        m_savedStacks.insert(data->m_continuationState, m_contextStack);
    setCurrentBlockState(blockState(WillContinue));
}

void Highlighter::foldByRegions()
{
    int folding = 0;
    const QTextBlock block = currentBlock();
    TextBlockUserData *userData = TextDocumentLayout::userData(block);
    HighlighterCodeFormatterData *data = formatterData(block);
    const QTextBlock previous = block.previous();
    if (previous.isValid()) {
        // Starts from the depth at the end of the previous line, and the delta moves this line
        // itself. An opening brace first on its line at depth 0 gives 0 + 1 = 1, so the brace
        // folds with its region. A closing brace at the line end at depth 1 gives 1 - 1 = 0.
        folding = previousBlockState() >> kObservableBits;
        if (data->m_foldingDelta != 0) {
            folding += data->m_foldingDelta;
            if (data->m_foldingDelta > 0)
                userData->setFoldingStartIncluded(true);
            else
                TextDocumentLayout::userData(previous)->setFoldingEndIncluded(false);
            data->m_foldingDelta = 0;
        }
    }
    userData->setFoldingEndIncluded(true);
    userData->setFoldingIndent(folding);
}

void Highlighter::foldByIndentation(const QString &text)
{
    static const TabSettings defaultTabSettings;
    const TabSettings &tabSettings = m_tabSettings ? *m_tabSettings : defaultTabSettings;
    const QTextBlock block = currentBlock();
    TextBlockUserData *userData = TextDocumentLayout::userData(block);
    userData->setFoldingEndIncluded(true);
    if (!isBlank(text)) {
        userData->setFoldingIndent(tabSettings.indentationColumn(text));
        return;
    }
    // The blank line after the one highlighted last, in the same text, has
    // the same neighbours: found again, the walks over a long run of blank
    // lines cost its length squared.
    const int revision = document()->revision();
    const QTextBlock previous = block.previous();
    if (revision != m_blankRevision || !previous.isValid() || previous != m_blankBlock) {
        m_blankIndentBefore = neighbourIndent(previous, false);
        m_blankIndentAfter = neighbourIndent(block.next(), true);
    }
    // Also set when the neighbours were reused, so that the next blank line of the run can reuse
    // them in turn.
    m_blankBlock = block;
    m_blankRevision = revision;
    // A blank line inside an indented run belongs to it.
    const bool inside = m_blankIndentBefore > 0 && m_blankIndentBefore == m_blankIndentAfter;
    userData->setFoldingIndent(inside ? m_blankIndentBefore : 0);
}

int Highlighter::neighbourIndent(QTextBlock block, bool forward) const
{
    static const TabSettings defaultTabSettings;
    const TabSettings &tabSettings = m_tabSettings ? *m_tabSettings : defaultTabSettings;
    while (block.isValid()) {
        const QString text = block.text();
        if (!isBlank(text))
            return tabSettings.indentationColumn(text);
        block = forward ? block.next() : block.previous();
    }
    // No line with text in that direction counts as no indentation, so blank lines at either end
    // of the document get 0.
    return 0;
}

// The folding depth above the observable state.
int Highlighter::blockState(int observableState) const
{
    // Clamped here and not in m_foldingDepth, so that neither a negative nor a huge depth can
    // spill into the sign bit. The largest value, 524287 * 4096 + 4095, is 2147483647, the highest
    // a 32-bit int can hold.
    const int depth = qBound(0, m_foldingDepth, kMaximumFoldingDepth);
    return (depth << kObservableBits) | observableState;
}

} // namespace TextEditor
