#include "platform/ui/InstanceBeacon.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <cstring>

#include "platform/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Payload.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr char kComeForward[] = "come forward\n";
// "copy data <dwData> <the bytes in hexadecimal>\n"
constexpr char kCopyData[] = "copy data ";
constexpr int kConnectMs = 1000;
// A request line: its words and the longest copy-data payload in hex.
constexpr qint64 kLongestLine = 64 + 2 * static_cast<qint64>(InstanceBeacon::kMostCopyDataBytes);

// The COPYDATASTRUCT and the bytes it points at, in one block the message owns.
Payload CopyDataPayload(uintptr_t dwData, const QByteArray& bytes) {
    auto block = std::make_unique<uint8_t[]>(sizeof(COPYDATASTRUCT) + static_cast<size_t>(bytes.size()));
    uint8_t* data = block.get() + sizeof(COPYDATASTRUCT);
    if (!bytes.isEmpty()) std::memcpy(data, bytes.constData(), static_cast<size_t>(bytes.size()));
    new (block.get()) COPYDATASTRUCT{dwData, static_cast<uint32_t>(bytes.size()), data};
    return Payload(std::move(block));
}

// A copy-data request line to the main window; a malformed one is dropped.
void DeliverCopyData(const QByteArray& line) {
    const QList<QByteArray> words = line.mid(static_cast<qsizetype>(sizeof kCopyData - 1)).trimmed().split(' ');
    bool numbered = false;
    const uintptr_t dwData = words.value(0).toULongLong(&numbered);
    const QByteArray hex = words.value(1);
    if (!numbered || words.size() > 2 || hex.size() % 2 != 0) return;
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.size() * 2 != hex.size() || bytes.size() > static_cast<qsizetype>(InstanceBeacon::kMostCopyDataBytes))
        return;
    // NOTE: posted, not sent: the receiver may ask a question in a nested
    // loop, which must not run inside this socket's own handler.
    if (Window* main = MainWindow()) main->PostMessage(WM_COPYDATA, 0, 0, CopyDataPayload(dwData, bytes));
}

bool SendLine(const std::string& name, const QByteArray& line) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(InstanceBeacon::SocketPath(name)));
    if (!socket.waitForConnected(kConnectMs)) return false;
    // NOTE: no answer is awaited: the running instance reads the request
    // from its event loop, which may be this very thread in a test.
    socket.write(line);
    const bool written = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return written;
}

}  // namespace

struct InstanceBeacon::State {
    QLocalServer server;
    std::function<void()> onRequest;
};

std::string InstanceBeacon::SocketPath(const std::string& name) {
    std::string path = SingleInstanceLock::LockFilePath(name);
    const std::string lock = ".lock";
    if (path.size() > lock.size() && path.compare(path.size() - lock.size(), lock.size(), lock) == 0)
        path.resize(path.size() - lock.size());
    return path + ".sock";
}

InstanceBeacon::InstanceBeacon(const std::string& name, std::function<void()> onRequest)
    : state_(std::make_unique<State>()) {
    state_->onRequest = std::move(onRequest);
    const QString path = QString::fromStdString(SocketPath(name));
    // NOTE: the lock's holder alone listens, so a socket left by an ended
    // instance is stale and goes.
    QLocalServer::removeServer(path);
    state_->server.setSocketOptions(QLocalServer::UserAccessOption);
    state_->server.listen(path);
    State* state = state_.get();
    QObject::connect(&state->server, &QLocalServer::newConnection, &state->server, [state] {
        while (QLocalSocket* client = state->server.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            client->setReadBufferSize(kLongestLine);
            QObject::connect(client, &QLocalSocket::readyRead, client, [state, client] {
                while (client->canReadLine()) {
                    const QByteArray line = client->readLine(kLongestLine);
                    if (line == kComeForward && state->onRequest) state->onRequest();
                    if (line.startsWith(kCopyData)) DeliverCopyData(line);
                }
                // A line longer than any request ends the connection.
                if (client->bytesAvailable() >= kLongestLine) client->abort();
            });
        }
    });
}

InstanceBeacon::~InstanceBeacon() {
    if (state_->server.isListening()) state_->server.close();
}

bool InstanceBeacon::Listening() const { return state_->server.isListening(); }

bool InstanceBeacon::AskToComeForward(const std::string& name) { return SendLine(name, kComeForward); }

bool InstanceBeacon::SendCopyData(const std::string& name, uintptr_t dwData, std::span<const uint8_t> bytes) {
    if (bytes.size() > kMostCopyDataBytes) return false;
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return SendLine(name, kCopyData + QByteArray::number(static_cast<qulonglong>(dwData)) + ' ' + raw.toHex() + '\n');
}

void BringShownWindowsToFront() {
    QWidget* last = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (window->isMinimized()) window->showNormal();
        window->raise();
        last = window;
    }
    if (last) last->activateWindow();
}

}  // namespace platform::ui
