/*
 * Draws one reading's recent samples as a line, on a vertical scale that fits both the samples and
 * the reading's limits. show_reading copies the row and the samples into the widget and asks for a
 * repaint, so paintEvent works only from those copies and the caller may change its deque
 * afterwards. The newest sample sits at the right edge, and older ones run left over at most kSpan
 * seconds.
 */
#include "app/sensor_graph.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "util/text.h"

namespace rigview::app {

SensorGraph::SensorGraph(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(140);
  setAccessibleName("Sensor graph");
}

void SensorGraph::show_reading(const sensors::Row* row,
                               const std::deque<std::pair<double, double>>* samples) {
  // Both are cleared first, so a null pointer for either leaves that part empty instead of keeping
  // the previous reading's data.
  row_.reset();
  samples_.clear();
  if (row) row_ = *row;
  if (samples) samples_ = *samples;
  update();
}

void SensorGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!row_) {
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect(), Qt::AlignCenter, "Select a reading to draw its last ten minutes.");
    return;
  }
  const sensors::Source& s = row_->source;
  const std::array<std::pair<const char*, std::optional<double>>, 3> limits = {
      {{"low", s.limits.min}, {"high", s.limits.max}, {"crit", s.limits.crit}}};
  // The scale covers the samples and the limits, with a margin so a flat line is not on the edge.
  double low = 0, high = 0;
  bool any = false;
  // The first value sets both ends of the scale; each later value can only stretch them.
  auto widen = [&](double v) {
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  };
  for (const auto& [t, v] : samples_) widen(v);
  for (const auto& [name, v] : limits)
    if (v) widen(*v);
  // A reading with neither samples nor limits gets only the frame.
  if (!any) return;
  // Samples from 40 to 50 give a margin of max(0.8, 1) = 1, so the scale is 39 to 51. A flat line
  // at 45 still gets 44 to 46, so point never divides by a zero range.
  const double margin = std::max((high - low) * 0.08, 1.0);
  low -= margin;
  high += margin;
  // This leaves 22 pixels at the top for the title row and 8 on the other sides.
  const QRectF area = QRectF(rect()).adjusted(8, 22, -8, -8);
  const double newest = samples_.empty() ? 0 : samples_.back().first;
  // The last ten minutes once there are ten minutes; until then at least one, so a new graph is readable.
  const double span = samples_.empty() ? kSpan : std::clamp(newest - samples_.front().first, 60.0, kSpan);
  auto point = [&](double t, double v) {
    const double x = area.right() - (newest - t) / span * area.width();
    const double y = area.bottom() - (v - low) / (high - low) * area.height();
    return QPointF(x, y);
  };
  // Limits: dashed, high and crit in warmer colours.
  const std::array<QColor, 3> colours = {QColor(0x3a, 0x7b, 0xd5), QColor(0xe0, 0x8a, 0x00),
                                         QColor(0xd0, 0x20, 0x20)};
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (!limits[i].second) continue;
    QPen pen(colours[i], 1, Qt::DashLine);
    p.setPen(pen);
    // The y of a limit depends only on its value; newest just gives point a time.
    const double y = point(newest, *limits[i].second).y();
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.drawText(QPointF(area.left() + 2, y - 2), limits[i].first);
  }
  QPainterPath path;
  bool first = true;
  for (const auto& [t, v] : samples_) {
    // This only drops anything once the samples cover more than kSpan.
    if (newest - t > span) continue;
    if (first)
      path.moveTo(point(t, v));
    else
      path.lineTo(point(t, v));
    first = false;
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(palette().color(QPalette::Highlight), 2));
  p.drawPath(path);
  p.setPen(palette().color(QPalette::Text));
  // Outside text: drawn as plain text, control characters made blanks.
  const std::string title = printable_text(s.part.display() + " · " + s.chip + " " + s.label);
  p.drawText(QRectF(rect()).adjusted(8, 2, -8, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
             QString::fromStdString(title));
}

}  // namespace rigview::app
