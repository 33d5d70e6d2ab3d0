#pragma once

#include <core/find/ifindfilter.h>
#include <core/find/searchresultitem.h>
#include <core/find/searchresultwindow.h>

#include <QList>
#include <QStringList>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
QT_END_NAMESPACE

namespace Utils {
class FileIterator;
class FileSearchResult;
} // namespace Utils
namespace Core { class SearchResult; }

namespace TextEditor {

namespace Internal { class BaseFileFindPrivate; }

// A find scope over a set of files named by the subclass: searches them in
// the background into the results pane, opens hits and replaces them, in
// open editors and in files on disk alike.
class BaseFileFind : public Core::IFindFilter
{
    Q_OBJECT

public:
    BaseFileFind();
    ~BaseFileFind() override;

    bool isEnabled() const override;
    bool isReplaceSupported() const override { return true; }
    void findAll(const QString &txt, Core::FindFlags findFlags) override;
    void replaceAll(const QString &txt, Core::FindFlags findFlags) override;

    // The search takes ownership of the iterator.
    virtual Utils::FileIterator *files(const QStringList &nameFilters,
                                       const QVariant &additionalParameters) const = 0;
    virtual QVariant additionalParameters() const = 0;
    virtual QString label() const = 0;
    // The lowest unfilled placeholder receives the find flags' description.
    virtual QString toolTip() const = 0;
    // The tool tip of a search's tab. Scopes that put names into toolTip()
    // fill all placeholders here in one pass, so that a "%1" in a name is
    // not taken for the flags' place.
    virtual QString searchToolTip(const QString &findFlagsDescription) const;

    // Returns the changed files; replacedCount, when given, receives the
    // number of hits that were written.
    static QStringList replaceAll(const QString &txt, const QList<Core::SearchResultItem> &items,
                                  bool preserveCase, int *replacedCount = nullptr);
    // The results pane's items for one batch of a file search, in its order.
    static QList<Core::SearchResultItem> searchResultItems(
            const QList<Utils::FileSearchResult> &hits);

protected slots:
    // Runs when a search asks whether it may run again.
    virtual void recheckEnabled();

protected:
    // What additionalParameters() gave when the search started.
    static QVariant getAdditionalParameters(Core::SearchResult *search);

    QStringList fileNameFilters() const;
    // For scopes whose settings widget holds the pattern: the pattern read
    // from the settings counts, and is saved, before that widget is made.
    void setPatternOffered();
    QWidget *createPatternWidget();
    // "Fi&le pattern:", right-aligned before the pattern widget.
    static QLabel *createPatternLabel(QWidget *patternWidget);
    void readCommonSettings(QSettings *settings, const QString &defaultFilter);
    void writeCommonSettings(QSettings *settings);
    void syncComboWithSettings(QComboBox *combo, const QString &setting);
    void updateComboEntries(QComboBox *combo, bool onTop);

private slots:
    void displayResult(int index);
    void searchFinished();
    void cancel();
    void setPaused(bool paused);
    void openEditor(const Core::SearchResultItem &item);
    void doReplace(const QString &txt, const QList<Core::SearchResultItem> &items,
                   bool preserveCase);
    void hideHighlightAll(bool visible);
    void searchAgain();

private:
    void runNewSearch(const QString &txt, Core::FindFlags findFlags,
                      Core::SearchResultWindow::ResultMode searchMode);
    void runSearch(Core::SearchResult *search);

    Internal::BaseFileFindPrivate *d;
};

} // namespace TextEditor
