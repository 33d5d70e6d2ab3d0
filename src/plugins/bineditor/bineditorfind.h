#pragma once

#include <core/find/ifindsupport.h>

#include <QByteArray>

namespace BinEditor {

class BinEditorWidget;

namespace Internal {

// The find tool bar's search in a hex editor. The widget searches at most a
// stride per call, so a long search answers NotYetFound until it is done; it
// goes round the end of the data once and covers each byte once.
class BinEditorFind : public Core::IFindSupport
{
    Q_OBJECT

public:
    explicit BinEditorFind(BinEditorWidget *widget);

    bool supportsReplace() const override;
    Core::FindFlags supportedFindFlags() const override;
    void resetIncrementalSearch() override;
    void clearHighlights() override;
    QString currentFindString() const override;
    QString completedFindString() const override;

    void highlightAll(const QString &txt, Core::FindFlags findFlags) override;
    Result findIncremental(const QString &txt, Core::FindFlags findFlags) override;
    Result findStep(const QString &txt, Core::FindFlags findFlags) override;

private:
    void startSearch(const QByteArray &pattern, Core::FindFlags findFlags, int origin);
    // An offset, -1 (nothing) or -2 (continue at m_continuePosition).
    int find(const QByteArray &pattern, Core::FindFlags findFlags, bool *wrapped);

    BinEditorWidget *m_widget;
    int m_incrementalStart = -1;
    int m_continuePosition = -1;
    bool m_incrementalWrapped = false;
    QByteArray m_lastPattern;
    // The search being continued: where it began, whether it has gone round
    // the end, and what it looks for.
    int m_searchOrigin = -1;
    bool m_searchWrapped = false;
    QByteArray m_searchPattern;
    Core::FindFlags m_searchFlags;
};

} // namespace Internal
} // namespace BinEditor
