// The type-ahead keeper learns of the input method's answer to a key by
// watching the call the front end made (and watches) for it. A watcher the
// bus library makes for such a call as its answer comes, or after, is
// never told: the keeper then waited out its bound for an answer that had
// come, and the next letters went in as typed.
#include "platform/qt/BusCallAnswer.h"
#include "platform/qt/GuiApplication.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Answers every call at once: true.
class CAnswersYes : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection(connection).send(message.createReply(QVariant(true)));
        return true;
    }
};

// A bus of the test's own: a server in this process and a connection to it.
class BusCallAnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureGuiApplication();
        ASSERT_TRUE(m_folder.isValid());
        m_server = std::make_unique<QDBusServer>(QStringLiteral("unix:dir=") + m_folder.path());
        ASSERT_TRUE(m_server->isConnected()) << m_server->lastError().message().toStdString();
        m_server->setAnonymousAuthenticationAllowed(true);
        QObject::connect(m_server.get(), &QDBusServer::newConnection, [this](const QDBusConnection& connection) {
            QDBusConnection(connection).registerVirtualObject(QStringLiteral("/"), &m_answers,
                                                              QDBusConnection::SubPath);
            m_served.push_back(connection);
        });
        m_client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToPeer(m_server->address(), QStringLiteral("bus-call-answer-test")));
        ASSERT_TRUE(m_client->isConnected()) << m_client->lastError().message().toStdString();
    }

    void TearDown() override
    {
        m_client.reset();
        QDBusConnection::disconnectFromPeer(QStringLiteral("bus-call-answer-test"));
    }

    QDBusPendingCall Ask() const
    {
        return m_client->asyncCall(QDBusMessage::createMethodCall(QString(), QStringLiteral("/"),
                                                                  QStringLiteral("test.Answers"),
                                                                  QStringLiteral("Ask")));
    }

    QTemporaryDir m_folder;
    CAnswersYes m_answers;
    std::unique_ptr<QDBusServer> m_server;
    std::vector<QDBusConnection> m_served;
    std::unique_ptr<QDBusConnection> m_client;
};

// Made before the answer, as the front end's watcher has been, or after
// the front end's watcher was told: told once, after the front end's, the
// answer there.
TEST_F(BusCallAnswerTest, ToldOnceAfterTheFrontEndWhenEverItIsMade)
{
    for (const bool afterTheFrontEndWasTold : {false, true}) {
        SCOPED_TRACE(afterTheFrontEndWasTold ? "made after the front end was told" : "made before the answer");
        const QDBusPendingCall call = Ask();
        QDBusPendingCallWatcher frontEnd(call);
        bool frontEndTold = false;
        QObject::connect(&frontEnd, &QDBusPendingCallWatcher::finished, [&frontEndTold] { frontEndTold = true; });
        if (afterTheFrontEndWasTold) {
            ASSERT_TRUE(QTest::qWaitFor([&frontEndTold] { return frontEndTold; }, 5000));
        }
        int told = 0;
        bool toldAfterTheFrontEnd = false;
        bool answerThere = false;
        vako::qt::CBusCallAnswer answer(call, [&](vako::qt::CBusCallAnswer& answered) {
            ++told;
            toldAfterTheFrontEnd = frontEndTold;
            answerThere = answered.IsAnswered() && !answered.Call().isError();
        });
        EXPECT_TRUE(QTest::qWaitFor([&told] { return told > 0; }, 5000));
        QTest::qWait(50);
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(toldAfterTheFrontEnd);
        EXPECT_TRUE(answerThere);
    }
}

} // namespace
