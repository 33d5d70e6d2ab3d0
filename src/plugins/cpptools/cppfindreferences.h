#pragma once

#include <cplusplus/findusages.h>

#include <QByteArray>
#include <QFutureWatcher>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Core {
class SearchResult;
class SearchResultItem;
} // namespace Core
namespace CPlusPlus {
class LookupContext;
class Macro;
class Snapshot;
class Symbol;
} // namespace CPlusPlus
namespace Utils { class FileName; }

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace CppTools {

class CppModelManager;
class WorkingCopy;

namespace Internal {

// What a search needs to find its symbol again in a fresh parse of its file.
class CppFindReferencesParameters
{
public:
    QList<QByteArray> idChain;
    QByteArray fileName;
};

// Finds and renames the uses of a symbol or macro in the background and
// lists them in the results pane. One instance, owned by the model manager.
class CppFindReferences : public QObject
{
    Q_OBJECT

public:
    explicit CppFindReferences(CppModelManager *modelManager);
    ~CppFindReferences() override;

    // Synchronous, in the context's own document only.
    QList<int> tokenReferences(CPlusPlus::Symbol *symbol,
                               const CPlusPlus::LookupContext &context) const;

    void findUsages(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context);
    void findUsages(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context,
                    const QString &replacement, bool replace);
    void renameUsages(CPlusPlus::Symbol *symbol, const CPlusPlus::LookupContext &context,
                      const QString &replacement = QString());

    void findMacroUsages(const CPlusPlus::Macro &macro);
    void findMacroUsages(const CPlusPlus::Macro &macro, const QString &replacement,
                         bool replace);
    void renameMacroUsages(const CPlusPlus::Macro &macro,
                           const QString &replacement = QString());

private slots:
    void displayResults(int first, int last);
    void searchFinished();
    void cancel();
    void setPaused(bool paused);
    void openEditor(const Core::SearchResultItem &item);
    void onReplaceButtonClicked(const QString &text, const QList<Core::SearchResultItem> &items,
                                bool preserveCase);
    void searchAgain();

private:
    void startSearch(Core::SearchResult *search, CPlusPlus::Symbol *symbol,
                     const CPlusPlus::LookupContext &context);
    void watchFuture(const QFuture<CPlusPlus::Usage> &future, Core::SearchResult *search);
    QFutureWatcher<CPlusPlus::Usage> *watcherOf(Core::SearchResult *search) const;

    QPointer<CppModelManager> m_manager;
    QMap<QFutureWatcher<CPlusPlus::Usage> *, QPointer<Core::SearchResult>> m_runningSearches;
};

// The UTF-8 text of a file: unsaved editor text first, else the disk.
// Without a codec, the editors' default; pool threads are handed the one the
// GUI thread read.
QByteArray getSource(const Utils::FileName &fileName, const WorkingCopy &workingCopy,
                     const QTextCodec *codec = nullptr);

// A symbol's place in the scope tree, outermost scope first.
QList<QByteArray> symbolIdChain(CPlusPlus::Symbol *symbol);
QByteArray symbolIdPart(CPlusPlus::Symbol *symbol);
QByteArray symbolTypeId(CPlusPlus::Symbol *symbol);

// Null when the file or the symbol is gone; context receives a lookup
// context over the fresh document.
CPlusPlus::Symbol *refindSymbol(const CppFindReferencesParameters &parameters,
                                const CPlusPlus::Snapshot &snapshot,
                                CPlusPlus::LookupContext *context,
                                const WorkingCopy &workingCopy);

// The line holding a byte offset; column, when asked, in UTF-16 code units.
QString lineAtOffset(int offset, const QByteArray &utf8Source, int *column = nullptr);

} // namespace Internal
} // namespace CppTools

Q_DECLARE_METATYPE(CppTools::Internal::CppFindReferencesParameters)
