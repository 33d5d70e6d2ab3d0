#pragma once

#include <QListWidget>

QT_BEGIN_NAMESPACE
class QString;
QT_END_NAMESPACE

namespace ProjectExplorer {

// Negative when a sorts first: case-insensitive, names that differ only in
// case in plain code unit order.
int compareDisplayNames(const QString &a, const QString &b);

namespace Internal {

// A column of the kit and target selector. Left and Right move the focus to
// the neighbouring column instead of scrolling.
class ListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ListWidget(QWidget *parent = nullptr);

    // The most entries this column has for any open project.
    int largestCount() const { return m_largestCount; }
    void setLargestCount(int count);

    int preferredWidth() const { return m_preferredWidth; }
    void setPreferredWidth(int width);

    // Room beside an entry's text: focus frame, scroll bar and a margin.
    int entryPadding() const;
    int entryWidth(const QString &text) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    int m_largestCount = 0;
    int m_preferredWidth = 0;
};

} // namespace Internal
} // namespace ProjectExplorer
