#pragma once

#include <texteditor/syntaxhighlighter.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QVector>

#include <array>
#include <vector>

namespace Utils { class MimeType; }

namespace TextEditor {

class TabSettings;

namespace Internal {
class Context;
class HighlightDefinition;
class HighlighterCodeFormatterData;
class ItemData;
class ProgressData;
class Rule;
} // namespace Internal

// Highlights a document with a syntax definition. A block stores one integer,
// so every distinct context stack that ends a line gets a number of its own
// (the folding depth goes above the low 12 bits) and the stacks are kept here.
class Highlighter : public SyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *parent = nullptr);
    ~Highlighter() override;

    // The tab settings are owned by the text document, which outlives us.
    void setTabSettings(const TabSettings &tabSettings);
    void setDefaultContext(const QSharedPointer<Internal::Context> &defaultContext);
    void setFontSettings(const FontSettings &fontSettings) override;
    // Configures the definition the manager picks; the id found (maybe empty)
    // goes to foundDefinitionId.
    void setMimeType(const Utils::MimeType &mimeType, const QString &filePath,
                     QString *foundDefinitionId = nullptr);

    // Whether an item data's default style ("dsKeyword") has a format of its
    // own; any other style is drawn as normal text.
    static bool isKnownDefaultStyle(const QString &style);

protected:
    void highlightBlock(const QString &text) override;

private:
    using ContextPtr = QSharedPointer<Internal::Context>;
    using DefinitionPtr = QSharedPointer<Internal::HighlightDefinition>;
    using RulePtr = QSharedPointer<Internal::Rule>;

    enum ObservableBlockState { Default = 0, WillContinue = 1, Continued = 2, FirstPersistent = 3 };

    // The format of one item data of one definition, resolved once.
    struct ItemFormat
    {
        int category = 0;
        QSharedPointer<Internal::ItemData> itemData;
        QTextCharFormat base;
        QTextCharFormat format;
        // The m_fontGeneration that base was checked against.
        int fontGeneration = -1;
    };

    void setupBlock(const QString &text);
    void checkContinuation(const QString &text);
    void continueFromWillContinue();
    void continueFromContinued();
    void continueFromPersistent();
    void pushSavedStack(int state);
    void pushContext(const ContextPtr &context);
    void popContext();
    int contextSequence() const;
    int sequenceFor(int below, const QString &id);
    void mapLeadingState(int sequence);
    void mapPersistentState(int sequence);
    void followInstruction(const QString &instruction, const DefinitionPtr &definition,
                           bool assign);
    void changeContext(const QString &instruction, const DefinitionPtr &definition, bool assign);
    void enterContext(const QString &name, const DefinitionPtr &definition);
    void assignCurrentContext();
    void pushDynamicCopy(const ContextPtr &context);
    void matchRules(const QString &text, int length, Internal::ProgressData *progress,
                    bool childRules, const QList<RulePtr> &rules);
    void trackRegions(const RulePtr &rule, Internal::ProgressData *progress);
    bool stalledAt(int offset);
    void stepOver(const QString &text, Internal::ProgressData *progress);
    template <class Owner>
    void applyItemFormat(int offset, int count, const QString &itemDataName, const Owner &owner);
    ItemFormat *knownItemFormat(const QString &itemDataName,
                                const Internal::HighlightDefinition *definition);
    ItemFormat *itemFormat(const QString &itemDataName, const DefinitionPtr &definition);
    void applyCharFormats();
    void markWillContinue();
    void foldByRegions();
    void foldByIndentation(const QString &text);
    int neighbourIndent(QTextBlock block, bool forward) const;
    int blockState(int observableState) const;

    // Counts the font settings given, so that an item format compares its
    // base with the category's format only after a change.
    int m_fontGeneration = 0;
    int m_foldingDepth = 0;
    bool m_indentationFolding = false;
    const TabSettings *m_tabSettings = nullptr;
    int m_nextPersistentState = FirstPersistent;
    int m_dynamicCopies = 0;
    bool m_broken = false;
    ContextPtr m_defaultContext;
    ContextPtr m_currentContext;
    QVector<ContextPtr> m_contextStack;
    // Context sequences are numbered: (sequence below, context id) -> sequence,
    // so a push or a pop never rebuilds a string of the whole stack.
    QVector<int> m_sequenceStack;
    QHash<QPair<int, QString>, int> m_sequences;
    QHash<int, int> m_persistentStates;
    QHash<int, int> m_leadingStates;
    QHash<int, QVector<ContextPtr>> m_savedStacks;
    QStringList m_captures;

    // Contexts and rules point to their definitions weakly, and the manager
    // drops its definitions when it registers again.
    QList<DefinitionPtr> m_definitions;
    QVector<QPair<const Internal::HighlightDefinition *, QHash<QString, ItemFormat>>> m_itemFormats;
    // Item formats looked up before, by the address of the name's text and
    // the definition: a line takes turns among a few of them. The name is
    // kept so that its text cannot be freed and reused while it is compared
    // by address.
    struct KnownItemFormat
    {
        QString name;
        const Internal::HighlightDefinition *definition = nullptr;
        ItemFormat *format = nullptr;
    };
    std::array<KnownItemFormat, 64> m_knownItemFormats;
    // Context switches that made no progress at one offset, to break loops.
    int m_stallOffset = -1;
    int m_stallCount = 0;
    // The format of each character of the line, set by the rules and then
    // the white space; null for none. They point into m_itemFormats, whose
    // entries stay put, and to m_whitespaceFormat.
    std::vector<const QTextCharFormat *> m_charFormats;
    QTextCharFormat m_whitespaceFormat;
    // The blank line folded by indentation last, in the document's revision,
    // and the indents of the lines around its run.
    QTextBlock m_blankBlock;
    int m_blankRevision = -1;
    int m_blankIndentBefore = 0;
    int m_blankIndentAfter = 0;
};

} // namespace TextEditor
