#pragma once

#include <QWidget>

class QTimer;

// The progress wheel of a run: twelve spokes round a hub, the brightest one moving on every tick while the wheel
// shows. It knows nothing of the run's progress; it only says that work is going on.
class ProgressWheel : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }
    // The spoke drawn brightest now, 0 to 11.
    int step() const { return m_step; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_step = 0;
};
