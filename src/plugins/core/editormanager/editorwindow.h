#pragma once

#include <QWidget>

namespace Core {
namespace Internal {

class EditorArea;

// A separate top-level window holding one more editor area; it goes with
// its area and never keeps the application running.
class EditorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit EditorWindow(QWidget *parent = nullptr);
    ~EditorWindow() override;

    EditorArea *editorArea() const;

private:
    void updateWindowTitle();

    EditorArea *m_area;
};

} // namespace Internal
} // namespace Core
