// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/preview/preview_renderer.h"

#include <QtQml/qqmlextensionplugin.h>
#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "kavrin/ui/offscreen_view.h"
#include "kavrin/ui/view_actions.h"
#include "kavrin/ui/view_store.h"

// The store-only views are a static QML module of their own.
Q_IMPORT_QML_PLUGIN(Kavrin_PreviewPlugin)

namespace kavrin::preview {

namespace {

using ui::OffscreenView;
using ui::TextAction;
using ui::TextRequest;
using ui::ViewAction;

// "AppIconView" becomes qrc:/qt/qml/Kavrin/Preview/AppIconView.qml. The application's own views
// are found through ui::viewUrl() instead, so a view name has to go to the function of its own
// module.
QUrl storeView(const QString& name) {
  return QUrl(QStringLiteral("qrc:/qt/qml/Kavrin/Preview/%1.qml").arg(name));
}

// Replaces the file at `path` with `data` (a temporary file in the same folder, renamed
// over it); the error says why, in the system's words (errno).
void writeFileReplacing(const QString& path, const QByteArray& data) {
  const QByteArray target = QFile::encodeName(path);
  // The process id and a random number make it unlikely that two runs writing the same picture
  // choose the same temporary name. The file stays beside the target because rename() cannot move
  // a file across file systems.
  const QByteArray temp = target + ".tmp-" + QByteArray::number(::getpid()) + "-" +
                          QByteArray::number(std::random_device{}());
  int error = 0;
  // O_EXCL refuses a name that already exists, so the unlink() below can only hit a file created
  // by this call. If opening fails there is nothing to remove.
  const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
  } else {
    const char* at = data.constData();
    qsizetype left = data.size();
    // write() may take fewer bytes than offered: 4096 of 10000 moves `at` on by 4096 and leaves
    // 5904 for the next round. An interrupted call is repeated. Empty data skips the loop and
    // gives an empty file.
    while (left > 0 && error == 0) {
      const ssize_t n = ::write(fd, at, static_cast<std::size_t>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno;
        break;
      }
      at += n;
      left -= n;
    }
    // The bytes are flushed to disk before the rename, so that a crash does not leave the final
    // name on a half-written file. The first error is the one kept: close() still runs after a
    // failure to release the descriptor, but does not replace the cause.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.constData(), target.constData()) != 0) error = errno;
    // The cause is already stored in `error`, so a change of errno by unlink() does not reach the
    // message. A failed rename(), for instance onto a folder, leaves the target as it was.
    if (error != 0) ::unlink(temp.constData());
  }
  if (error != 0) {
    // Both values go in with one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    throw RenderError(QCoreApplication::translate("PreviewRenderer", "не удалось записать %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(error)))
                          .toStdString());
  }
}

// Encodes and writes one picture, replacing any file there. The PNG has no text chunks
// and no time, so equal pictures give equal files.
void writePng(const QImage& image, const QString& path) {
  // The picture is encoded in memory first, so an encoding failure is reported before the file at
  // `path` is touched.
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) {
    throw RenderError(
        QCoreApplication::translate("PreviewRenderer",
                                    "не удалось закодировать %1 в PNG (KavrinPreview, код 2)")
            .arg(path)
            .toStdString());
  }
  writeFileReplacing(path, data);
}

// The state every picture is drawn from.
struct Inputs {
  // Views receive raw pointers to the settings and to members of this object. The store and this
  // object must therefore outlive each view built from them; in renderAll() they do, since
  // renderView() destroys its host before returning.
  explicit Inputs(ui::ViewStore& s) : store(s) {}
  ui::ViewStore& store;
  ViewAction action;
  TextAction submit;
  TextRequest picker;

  QVariant settings() { return QVariant::fromValue(&store.settings()); }
  QVariant noop() { return QVariant::fromValue(&action); }
};

using Prepare = std::function<void(OffscreenView&)>;

// Each call builds a host of its own, so one picture can influence the next only through what the
// properties point to, such as the shared store.
QImage renderView(const QUrl& url, QSize size, const QVariantMap& properties,
                  const Prepare& prepare = {}) {
  OffscreenView host(size);
  if (!host.load(url, properties)) {
    throw RenderError(QCoreApplication::translate("PreviewRenderer", "не удалось построить %1: %2")
                          .arg(url.fileName(), host.errors().trimmed())
                          .toStdString());
  }
  // The callback changes the view after it has loaded, so settle() has to come between that change
  // and the grab. An empty callback tests false and is skipped.
  if (prepare) {
    prepare(host);
    host.settle();
  }
  QImage image = host.grab();
  // A null image has the size 0 × 0, so a grab that gave nothing is caught here as well.
  if (image.size() != size) {
    throw RenderError(
        QCoreApplication::translate(
            "PreviewRenderer", "не удалось нарисовать %1 размером %2 × %3 (KavrinPreview, код 1)")
            .arg(url.fileName())
            .arg(size.width())
            .arg(size.height())
            .toStdString());
  }
  return image;
}

void render(const QString& folder, const QString& file, const QUrl& url, QSize size,
            const QVariantMap& properties, const Prepare& prepare = {}) {
  writePng(renderView(url, size, properties, prepare), QDir(folder).filePath(file));
}

// mkpath() also succeeds for a folder that already exists, so rendering again into the folder of
// an earlier run is no error.
void makeFolder(const QString& path) {
  if (!QDir().mkpath(path)) {
    throw RenderError(QCoreApplication::translate("PreviewRenderer", "не удалось создать папку %1")
                          .arg(path)
                          .toStdString());
  }
}

// The step is captured by value because the returned function runs later, inside renderView(),
// when this call's argument is gone.
Prepare atStep(int step) {
  return [step](OffscreenView& host) { host.root()->setProperty("step", step); };
}

// renderAll() and renderStrip() walk the same array of these, so a new entry is both rendered and
// added to the strip. The texts are UTF-8 bytes and are decoded with fromUtf8() at use.
struct StoryShot {
  const char* file;
  int index;
  const char* eyebrow;
  const char* title;
  const char* subtitle;
  const char* character;  // a story mood, or empty for none
  const char* accent;     // the plate's colour under the character
  const char* content;    // a store-only view
  QSize contentSize;
  double contentScale;
};

// The series, in file order.
const StoryShot kStory[] = {
    {"01-problem.png",
     1,
     "ПРОБЛЕМА",
     "Забыли сменить раскладку?",
     "Не стирайте текст и не начинайте заново.",
     "disappointed",
     "pink",
     "MarketingProblemView",
     {610, 390},
     1.25},
    {"02-fix.png",
     2,
     "ИСПРАВЛЕНИЕ",
     "Исправьте текст за секунду.",
     "Вставьте текст — Kavrin вернёт нужную раскладку.",
     "idea",
     "yellow",
     "LayoutConverterView",
     {520, 430},
     1.2},
    {"03-tray-panel.png",
     3,
     "БЫСТРЫЙ ДОСТУП",
     "Открывайте с панели.",
     "Открывайте конвертер и настройки без лишних окон.",
     "",
     "",
     "StoreTrayPanelView",
     {360, 450},
     1.15},
    {"04-languages.png",
     4,
     "НАСТРОЙКА",
     "Выберите нужные языки.",
     "English, Русский, Deutsch, Español и Français.",
     "celebrating",
     "green",
     "MarketingLanguageView",
     {560, 500},
     1.04},
};

// The two sizes belong together: 180 is a fifth of 900, so a shot 1440 wide shrinks to 288, and
// four shots take 1152 of the strip's 1440. Five would fill it exactly; a sixth would push the
// outer shots over both edges.
constexpr QSize kStorySize{1440, 900};
constexpr QSize kStripSize{1440, 180};

// The series read back from the folder, side by side at the strip's height, centred on
// the paper colour of the style kit.
void renderStrip(const QString& seriesFolder) {
  QImage strip(kStripSize, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the margins beside the shots need this fill.
  strip.fill(QColor::fromRgbF(0.975f, 0.965f, 0.925f));
  QList<QImage> parts;
  int width = 0;
  for (const StoryShot& shot : kStory) {
    const QString path = QDir(seriesFolder).filePath(QString::fromUtf8(shot.file));
    QImage image(path);
    // The image is null when the file is missing or cannot be decoded, so the whole series must be
    // written before this function runs.
    if (image.isNull()) {
      throw RenderError(QCoreApplication::translate("PreviewRenderer", "не удалось прочитать %1")
                            .arg(path)
                            .toStdString());
    }
    parts.push_back(image.scaledToHeight(kStripSize.height(), Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32));
    width += parts.back().width();
  }
  QPainter painter(&strip);
  // With four shots of 288 the first lands at (1440 - 1152) / 2 = 144, the others at 432, 720 and
  // 1008.
  int x = (kStripSize.width() - width) / 2;
  for (const QImage& part : parts) {
    painter.drawImage(x, 0, part);
    x += part.width();
  }
  // The painter is still in scope while the strip is encoded, so painting is ended by hand first.
  painter.end();
  writePng(strip, QDir(seriesFolder).filePath(QStringLiteral("00-story-strip.png")));
}

}  // namespace

void renderAll(const QString& folder) {
  makeFolder(folder);
  // A fresh store with its files in a folder of its own that goes away afterwards: the
  // pictures never read or write the user's settings.
  QTemporaryDir home;
  if (!home.isValid()) {
    throw RenderError(
        QCoreApplication::translate("PreviewRenderer", "не удалось создать временную папку: %1")
            .arg(home.errorString())
            .toStdString());
  }
  // Declared after `home` and so destroyed before it: the folder still exists while the store goes
  // away.
  ui::ViewStore store(home.path());
  // Set up, switched on, and the monitor running with no issue.
  store.makeReady();
  Inputs in(store);
  const QSize window{560, 620};

  // The flag is what separates the two onboarding sets: true for onboarding-N.png, false for
  // store-onboarding-N.png.
  auto onboarding = [&](bool automatic) {
    return QVariantMap{
        {"settings", in.settings()}, {"finish", in.noop()}, {"automaticPresentation", automatic}};
  };
  auto dashboard = [&](int tab) {
    return QVariantMap{
        {"settings", in.settings()},      {"requestAccess", in.noop()},
        {"showOnboarding", in.noop()},    {"selectApplication", QVariant::fromValue(&in.picker)},
        {"openTextAssistant", in.noop()}, {"initialTab", tab}};
  };
  const QVariantMap storeOnly{{"settings", in.settings()}, {"action", in.noop()}};

  // Steps count from 0 and file names from 1: step 0 gives onboarding-1.png, step 4 gives
  // onboarding-5.png.
  for (int step = 0; step < 5; ++step) {
    render(folder, QStringLiteral("onboarding-%1.png").arg(step + 1), ui::viewUrl("OnboardingView"),
           window, onboarding(true), atStep(step));
  }
  render(folder, "dashboard.png", ui::viewUrl("DashboardView"), window, dashboard(0));
  render(folder, "dashboard-rules.png", ui::viewUrl("DashboardView"), window, dashboard(1));
  render(folder, "dashboard-profile.png", ui::viewUrl("DashboardView"), window, dashboard(2));
  render(folder, "dashboard-full.png", ui::viewUrl("DashboardView"), window, dashboard(0));
  render(folder, "tray-panel.png", ui::viewUrl("TrayPanelView"), {360, 515},
         {{"settings", in.settings()},
          {"requestAccess", in.noop()},
          {"openSearch", in.noop()},
          {"openDashboard", in.noop()},
          {"openOnboarding", in.noop()},
          {"quit", in.noop()}});
  render(folder, "quick-search.png", ui::viewUrl("QuickSearchView"), {420, 190},
         {{"submit", QVariant::fromValue(&in.submit)}, {"close", in.noop()}});
  render(folder, "app-icon.png", storeView("AppIconView"), {1024, 1024}, {});
  render(folder, "tray-icon.png", storeView("TrayIconPreview"), {180, 64}, {});
  for (int step = 0; step < 5; ++step) {
    render(folder, QStringLiteral("store-onboarding-%1.png").arg(step + 1),
           ui::viewUrl("OnboardingView"), window, onboarding(false), atStep(step));
  }
  render(folder, "store-dashboard.png", storeView("StoreDashboardView"), window, storeOnly);
  // The conversion is requested after loading because ConverterModel updates its output in
  // convert(), not when the input is set. A correction it records goes to the shared settings, so
  // the place of this call among the others can matter to later pictures.
  render(folder, "store-converter.png", storeView("LayoutConverterView"), {520, 430},
         {{"settings", in.settings()}, {"input", QStringLiteral("ghbdtn")}},
         [](OffscreenView& host) { QMetaObject::invokeMethod(host.root(), "convert"); });
  render(folder, "store-tray-panel.png", storeView("StoreTrayPanelView"), {360, 450}, storeOnly);

  const QString series = QDir(folder).filePath(QStringLiteral("store-story"));
  makeFolder(series);
  for (const StoryShot& shot : kStory) {
    // The first shot's 610 × 390 at 1.25 is 762.5 × 487.5, rounded to 763 × 488; its window is
    // then 763 × 530. The view also gets the unscaled size and the factor.
    const QSize inner(qRound(shot.contentSize.width() * shot.contentScale),
                      qRound(shot.contentSize.height() * shot.contentScale));
    render(series, QString::fromUtf8(shot.file), storeView("StoreStoryShot"), kStorySize,
           {{"settings", in.settings()},
            {"index", shot.index},
            {"eyebrow", QString::fromUtf8(shot.eyebrow)},
            {"title", QString::fromUtf8(shot.title)},
            {"subtitle", QString::fromUtf8(shot.subtitle)},
            {"characterName", QString::fromUtf8(shot.character)},
            {"characterAccent", QString::fromUtf8(shot.accent)},
            {"windowSize", QSize(inner.width(), inner.height() + 42)},
            {"contentSize", shot.contentSize},
            {"contentScale", shot.contentScale},
            {"content", storeView(QString::fromUtf8(shot.content))}},
           [&shot](OffscreenView& host) {
             // The converter is shown having converted the word of the first picture.
             if (QString::fromUtf8(shot.content) != QLatin1String("LayoutConverterView")) return;
             // Here the converter is not the root, as it is for store-converter.png, but the
             // content item of the "window" item.
             auto* content =
                 host.item(QStringLiteral("window"))->property("contentItem").value<QQuickItem*>();
             // Without a content item the shot is drawn as loaded and the run goes on.
             if (!content) return;
             content->setProperty("input", QStringLiteral("ghbdtn"));
             QMetaObject::invokeMethod(content, "convert");
           });
  }
  renderStrip(series);
}

namespace {

// Draws the rectangles and painted shapes of an item tree as vectors.
void paintTree(QQuickItem* item, QPainter& painter) {
  // Returning here leaves out the item's whole subtree, not just the item.
  if (!item->isVisible() || item->opacity() <= 0) return;
  // Scene coordinates already include the parents' offsets: a child at (10, 10) in a parent at
  // (100, 50) gives (110, 60).
  const QPointF origin = item->mapToScene(QPointF(0, 0));
  painter.save();
  painter.translate(origin);
  painter.setOpacity(painter.opacity() * item->opacity());
  // The item paints straight onto the SVG painter, so its shapes stay vectors instead of becoming
  // a grabbed bitmap. Items of other kinds draw nothing themselves, but their children are still
  // visited.
  if (auto* painted = qobject_cast<QQuickPaintedItem*>(item)) {
    painted->paint(&painter);
  } else if (item->inherits("QQuickRectangle")) {
    // QQuickRectangle is a private Qt class, hence the check by class name and the reading of its
    // values through properties.
    const QColor color = item->property("color").value<QColor>();
    const qreal radius = item->property("radius").toReal();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, item->width(), item->height()), radius, radius);
  }
  // The translation is undone before the children are visited, since each one translates by its
  // full scene position; keeping it would count the parent's offset twice. Children come after
  // their parent and so lie on top of it.
  painter.restore();
  for (QQuickItem* child : item->childItems()) paintTree(child, painter);
}

}  // namespace

void renderIcons(const QString& folder) {
  const QString name = QStringLiteral("app.kavrin.Kavrin");
  // Each size is rendered from the view at that size, not scaled down from a larger picture.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const QString dir = QDir(folder).filePath(QStringLiteral("%1x%1/apps").arg(size));
    makeFolder(dir);
    render(dir, name + ".png", storeView("AppIconView"), {size, size}, {});
  }
  const QString dir = QDir(folder).filePath(QStringLiteral("scalable/apps"));
  makeFolder(dir);
  // renderView() returns pixels, so the vector form needs a host of its own whose items can be
  // walked. Its size equals the SVG's view box, which makes one scene unit one SVG unit.
  OffscreenView host(QSize(1024, 1024));
  if (!host.load(storeView("AppIconView"))) throw RenderError(host.errors().toStdString());
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(1024, 1024));
  svg.setViewBox(QRect(0, 0, 1024, 1024));
  svg.setTitle(QStringLiteral("Kavrin"));
  {
    // The inner scope destroys the painter, which completes the SVG document in `data` before it
    // is written out.
    QPainter painter(&svg);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTree(host.root(), painter);
  }
  writeFileReplacing(QDir(dir).filePath(name + ".svg"), data);
}

bool renderPreviews(const std::string& folder, std::string& error) {
  // Declared outside the try block so that the application outlives all views and is destroyed on
  // return. An instance that already exists is used as it is.
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    ui::prepareOffscreenRendering();
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
    // rather than locals of this block.
    static int argc = 1;
    static char name[] = "kavrin";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  try {
    renderAll(QString::fromLocal8Bit(folder.c_str()));
    return true;
  } catch (const std::exception& failure) {
    // Catches other standard exceptions besides RenderError; on success `error` is left unchanged.
    error = failure.what();
    return false;
  }
}

}  // namespace kavrin::preview
