#include "platform/ui/InstanceBeacon.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "platform/Threads.h"

namespace platform::ui {

namespace {

constexpr char kComeForward[] = "come forward\n";
constexpr int kConnectMs = 1000;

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
            QObject::connect(client, &QLocalSocket::readyRead, client, [state, client] {
                while (client->canReadLine())
                    if (client->readLine() == kComeForward && state->onRequest) state->onRequest();
            });
        }
    });
}

InstanceBeacon::~InstanceBeacon() {
    if (state_->server.isListening()) state_->server.close();
}

bool InstanceBeacon::Listening() const { return state_->server.isListening(); }

bool InstanceBeacon::AskToComeForward(const std::string& name) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(SocketPath(name)));
    if (!socket.waitForConnected(kConnectMs)) return false;
    // NOTE: no answer is awaited: the running instance reads the request
    // from its event loop, which may be this very thread in a test.
    socket.write(kComeForward);
    const bool written = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return written;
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
