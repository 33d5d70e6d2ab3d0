#pragma once

#include <core/id.h>
#include <utils/theme.h>

#include <QIcon>
#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
class QRect;
class QTextBlock;
QT_END_NAMESPACE

namespace TextEditor {

class TextDocument;

// An annotation on one line of one file, shown in every editor of the file.
// Derived marks override the hooks; the object that creates a mark owns it.
class TextMark
{
public:
    TextMark(const QString &fileName, int lineNumber, Core::Id category);
    virtual ~TextMark();

    virtual void paint(QPainter *painter, const QRect &rect) const;
    virtual void updateFileName(const QString &fileName);
    // Overrides must still store the line; the document checks it.
    virtual void updateLineNumber(int lineNumber);
    virtual void updateBlock(const QTextBlock &block);
    virtual void move(int line);
    // The mark left its document: its line vanished or its block data went.
    virtual void removedFromEditor();
    virtual bool isClickable() const;
    virtual void clicked();
    virtual bool isDraggable() const;
    virtual void dragToLine(int lineNumber);

    QString fileName() const { return m_fileName; }
    int lineNumber() const { return m_lineNumber; }
    int priority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    Core::Id category() const { return m_category; }
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double factor) { m_widthFactor = factor; }

    // Asks the document to relayout after the mark's look changed.
    void updateMarker();

    TextDocument *baseTextDocument() const { return m_baseTextDocument; }
    void setBaseTextDocument(TextDocument *document) { m_baseTextDocument = document; }

    // Scroll bar highlight colours per category, kept by the mark registry.
    static Utils::Theme::Color categoryColor(Core::Id category);
    static bool categoryHasColor(Core::Id category);
    static void setCategoryColor(Core::Id category, Utils::Theme::Color color);

private:
    Q_DISABLE_COPY(TextMark)

    TextDocument *m_baseTextDocument = nullptr;
    QString m_fileName;
    int m_lineNumber = 0;
    int m_priority = 1;
    bool m_visible = true;
    QIcon m_icon;
    Core::Id m_category;
    double m_widthFactor = 1.0;
};

} // namespace TextEditor
