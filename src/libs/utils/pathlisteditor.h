#pragma once

#include "utils_global.h"

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace Utils {

class PathListEditorPrivate;

// Edits an ordered list of paths, one per line, with a column of buttons
// beside the text; pasted search paths are split into lines.
class ORBELIN_UTILS_EXPORT PathListEditor : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList pathList READ pathList WRITE setPathList DESIGNABLE true)
    Q_PROPERTY(QString fileDialogTitle READ fileDialogTitle WRITE setFileDialogTitle DESIGNABLE true)

public:
    explicit PathListEditor(QWidget *parent = nullptr);
    ~PathListEditor() override;

    QStringList pathList() const;
    void setPathList(const QStringList &l);

    QString fileDialogTitle() const;
    void setFileDialogTitle(const QString &l);

    // The index counts the items of the button column, the closing spacer included.
    QPushButton *insertButton(int index, const QString &text, QObject *receiver,
                              const std::function<void()> &slot);
    QPushButton *addButton(const QString &text, QObject *receiver,
                           const std::function<void()> &slot);

    void insertPath(const QString &path);
    void deleteCurrentLine();

private:
    void insertChosenDirectory();
    void clear();

    PathListEditorPrivate *d;
};

} // namespace Utils
