/*
 * Checks how requests to the set server are signed and how answers are judged, then runs whole
 * list updates through the catalogue against a local HTTP fixture. An update goes from the request
 * through the answer to a merge, a stored version and a notification, and the tests watch each of
 * these from outside. The stored list version in the user defaults and the catalogue singleton are
 * shared state, so the tests work in a temporary home and reset the catalogue at the end. Network
 * status, bundle and server answer have to be set before the catalogue is created, because its
 * creation already starts the first request.
 */
#include <gtest/gtest.h>

#include "SetServerTestSupport.h"
#include "core/base/ZQDigest.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

using namespace cards_test;
using namespace setserver_test;
using platform::UserDefaults;

TEST(SetServerClient, SignsTheValuesInTheOrderOfTheirKeysWithTheSalt) {
    SetServerClient client("http://127.0.0.1:9/", "0123456789abcde");
    // Keys compared without case; a null is written as "<null>", a number in decimal.
    Value request = Value::dictionary({{"b", "2"}, {"A", "1"}, {"c", Value()}, {"D", 7}});
    // Without regard to case the keys sort as A, b, c, D, so the signed text is "12<null>7"
    // followed by the salt. A case-sensitive sort would put D before b and give "172<null>", hence
    // another signature.
    EXPECT_EQ(client.getSignature(request), "E62141BF549BED984600E7184A2FB07E");
    Value signedOnce = client.signedRequest(request);
    EXPECT_EQ(signedOnce["sign"].asString(), "E62141BF549BED984600E7184A2FB07E");
    EXPECT_EQ(client.signedRequest(signedOnce), signedOnce);  // the signature never signs itself
    // An array has no agreed text form in the signature, so signing refuses it instead of signing
    // something the server could not reproduce.
    EXPECT_THROW(client.getSignature(Value::dictionary({{"a", Value::array()}})), SetServerClient::Error);
}

TEST(SetServerClient, RequestsCarryTheDeviceTheStoredListVersionAndTheApplication) {
    platform::test::TempHome home;
    SetServerClient client("http://127.0.0.1:9/", kSalt);
    const auto& device = platform::Device::current();
    struct Case {
        platform::Device::Idiom idiom;
        double scale;
        Value stored;
        std::string scaleText;
        Value listId;
    };
    // A Pad reports "2.0" even at scale 1, while a Phone reports its real scale. The stored
    // version goes out as text, so the number 61 becomes "61", and a missing version stays null.
    const Case cases[] = {
        {platform::Device::Idiom::Pad, 1, Value("60"), "2.0", Value("60")},
        {platform::Device::Idiom::Phone, 2, Value(), "2.0", Value()},
        {platform::Device::Idiom::Phone, 1, Value(61), "1.0", Value("61")},
    };
    for (const auto& c : cases) {
        DeviceScope scope(c.idiom, c.scale);
        UserDefaults::standard().setObject(keySetListId, c.stored);
        Value request = client.setListRequest();
        SCOPED_TRACE(request.describe());
        // Six described values plus the signature; the set request adds the set's id to make
        // eight, and the card request adds the card's id as well to make nine.
        ASSERT_EQ(request.size(), 7u);
        EXPECT_EQ(request["udid"], Value(device.uniqueIdentifier()));
        EXPECT_EQ(request["device"], Value(device.machineModel()));
        EXPECT_EQ(request["set_list_id"], c.listId);
        EXPECT_EQ(request["app_version"], Value("1.0.0"));
        EXPECT_EQ(request["app_name"], Value("org.alphabetcards.app"));
        EXPECT_EQ(request["display_scale"], Value(c.scaleText));
        // The request carries a real null, but the signature is computed over the text "<null>",
        // so the expected digest needs that spelling.
        std::string listId = c.listId.isNull() ? "<null>" : c.listId.asString();
        // This is the values of app_name, app_version, device and display_scale in key order.
        // set_list_id and udid sort after them, which is why they are appended separately.
        std::string head = "org.alphabetcards.app1.0.0" + device.machineModel() + c.scaleText;
        EXPECT_EQ(request["sign"].asString(), ZQDigest::md5sum(head + listId + device.uniqueIdentifier() + kSalt));

        Value set = client.setRequest("12");
        EXPECT_EQ(set.size(), 8u);
        // The set's id sorts between display_scale and set_list_id, so "12" stands right after the
        // head.
        EXPECT_EQ(set["sign"].asString(), ZQDigest::md5sum(head + "12" + listId + device.uniqueIdentifier() + kSalt));
        Value card = client.cardRequest("12", "c7");
        EXPECT_EQ(card.size(), 9u);
        // The card's id sorts between app_version and device, so "c7" falls inside the head and
        // the text has to be spelled out anew.
        EXPECT_EQ(card["sign"].asString(),
                  ZQDigest::md5sum("org.alphabetcards.app1.0.0c7" + device.machineModel() + c.scaleText + "12" + listId +
                                   device.uniqueIdentifier() + kSalt));
    }
}

TEST(SetServerClient, PostsSignedJsonAndAcceptsOnlyAnAnswerOf200) {
    platform::test::TempHome home;
    SetServerFixture server;
    SetServerClient client;
    // With no stored version the request has to send an explicit null, which the checks on the
    // sent body rely on.
    UserDefaults::standard().removeObjectForKey(keySetListId);
    auto body = client.sendPostWithRequest(client.setListRequest());
    ASSERT_TRUE(body);
    EXPECT_EQ(server.badSignatures(), 0);
    auto posts = server.posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].header("Content-Type"), "application/json");
    // The body is written as compact JSON on a single line.
    EXPECT_EQ(posts[0].body.find('\n'), std::string::npos);
    Value sent = posts[0].json();
    EXPECT_EQ(sent.size(), 7u);
    // The key must be present although its value is null, because its "<null>" is part of the
    // signed text.
    EXPECT_TRUE(sent.contains("set_list_id") && sent["set_list_id"].isNull());
    EXPECT_EQ(SetServerClient::parseAnswer(body)["set_list_id"], Value("60"));

    // Another salt: the server refuses the signature, and a refusal is no answer.
    SetServerClient stranger(server.url(kEndpointPath), "another-salt-15");
    EXPECT_FALSE(stranger.sendPostWithRequest(stranger.setListRequest()));
    EXPECT_EQ(server.badSignatures(), 1);
    // 201 is a success in HTTP, yet the client takes nothing but 200 as an answer.
    server.http().route("POST", kEndpointPath, Value::dictionary({{"status", 201}, {"json", Value::dictionary()}}));
    EXPECT_FALSE(client.sendPostWithRequest(client.setListRequest()));
    // Valid JSON is not enough: the top level has to be an object. Broken JSON throws the same
    // error, while an absent body gives null without throwing, so callers can tell "no answer"
    // from "bad answer".
    EXPECT_THROW(SetServerClient::parseAnswer(std::string("[1, 2]")), SetServerClient::Error);
    EXPECT_THROW(SetServerClient::parseAnswer(std::string("<html>")), SetServerClient::Error);
    EXPECT_TRUE(SetServerClient::parseAnswer(std::nullopt).isNull());
}

namespace {

// Gives each test a bundle with one set, a local server, a protocol and a count of update
// notifications. The home directory is declared first and therefore destroyed last, after the
// objects that work with files in it.
class SetList : public ::testing::Test {
protected:
    void SetUp() override {
        bundle.writeSetList({setEntry("0", "Звери", true, {cardEntry("1", "А", "Аист", "aist")})});
        // The null sender means that notifications from any object are counted.
        token = platform::NotificationCenter::defaultCenter().addObserver(
            notificationCardSetsUpdated, nullptr, [this](const platform::Notification&) { ++updates; });
    }
    void TearDown() override {
        // Work still running on the catalogue has to finish before the instance is dropped, and
        // both must happen while the bundle and the server of the fixture still exist.
        waitForCatalogue();
        CardSetsManager::resetForTesting();
    }
    // The catalogue's first start; waits for its set-list request.
    CardSetsManager& start() {
        auto& catalogue = CardSetsManager::manager();
        waitForCatalogue();
        return catalogue;
    }
    // True while a list update is still owed to the server, either because it could not be sent or
    // because its answer was refused.
    bool pending() const { return protocol.protocol->shouldPerformListUpdateRequest(); }
    static std::string stored() { return UserDefaults::standard().stringForKey(keySetListId); }
    // Holds set "0", which the bundle already has, and set "7", which it lacks. Finding "7" in the
    // catalogue is therefore the sign that this list was merged.
    static Value newerList() {
        return Value::array({setEntry("0", "Звери", true), setEntry("7", "Seven", false, {cardEntry("a", "A", "Ant", "ant")})});
    }

    platform::test::TempHome home;
    FixtureBundle bundle;
    SetServerFixture server;
    ProtocolScope protocol;
    platform::ObserverToken token;
    int updates = 0;
};

}  // namespace

TEST_F(SetList, NewVersionIsMergedAndStoredTheSameVersionChangesNothing) {
    NetworkScope network(1);
    // The version is served as a number here and as text in other tests; both end up stored as the
    // text "61".
    server.serveList(61, newerList().asArray());
    auto& catalogue = start();
    EXPECT_EQ(stored(), "61");
    ASSERT_TRUE(catalogue.getSetWithId("7"));
    EXPECT_EQ(catalogue.getSetWithId("7")->cards().size(), 1u);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(pending());

    // The second request meets the same version, 61, on both sides. It reaches the server, as the
    // two posts show, but causes no merge and no notification.
    ASSERT_TRUE(runAndWait([p = protocol.protocol] { p->sendSetListUpdateRequest(); }));
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(pending());
    EXPECT_EQ(server.posts().size(), 2u);
    EXPECT_EQ(server.badSignatures(), 0);
}

TEST_F(SetList, AMissingVersionIsNeverTheStoredOne) {
    NetworkScope network(1);
    server.configure(Value::dictionary({{"omit_list_id", true}, {"list", newerList()}}));
    auto& catalogue = start();
    EXPECT_EQ(updates, 1);
    // Merging an answer without a version also removes the old stored version, so the defaults do
    // not go on naming a list that is no longer the one held.
    EXPECT_FALSE(UserDefaults::standard().hasKey(keySetListId));
    // Neither side has a version now: still not the same list.
    ASSERT_TRUE(runAndWait([p = protocol.protocol] { p->sendSetListUpdateRequest(); }));
    // Two missing versions do not count as equal. Treating them so would keep this client from
    // merging again for as long as the server sends no version.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(catalogue.getSetWithId("7"));
    EXPECT_FALSE(pending());
}

TEST_F(SetList, AFailedRequestStaysPendingAndTheNextConnectionChangeSendsItOnce) {
    NetworkScope network(1);
    auto& catalogue = start();  // the list of version 60, which the catalogue holds
    ASSERT_EQ(server.posts().size(), 1u);
    Value list = newerList();
    // A good answer that goes on past the limit is no answer.
    platform::test::TempDir dir;
    // The JSON is complete and trailing spaces are legal in it, so nothing but the length can
    // cause the refusal: the text itself plus kMaxReplyBytes spaces is longer than the limit by
    // the length of the text.
    const std::string padded = dir.file("padded.json");
    platform::FileUtil::writeFileAtomically(
        padded, platform::Json::write(Value::dictionary({{"set_list_id", "61"}, {"list", list}})) +
                    std::string(size_t(SetServerClient::kMaxReplyBytes), ' '));
    // Many rows carry version 61 with the full newer list and one thing wrong, so a wrongly
    // accepted answer would show up as set "7" or as a stored "61". A new version with an empty or
    // absent list is refused too; storing it would mark a list as received that never came.
    const std::pair<const char*, Value> failures[] = {
        {"no JSON", Value::dictionary({{"body", "<html>busy</html>"}})},
        {"longer than the limit", Value::dictionary({{"body_file", padded}})},
        {"status 201", Value::dictionary({{"status", 201}, {"json", Value::dictionary({{"set_list_id", "61"}, {"list", list}})}})},
        {"status 500", Value::dictionary({{"status", 500}, {"body", "{}"}})},
        {"no object", Value::dictionary({{"json", Value::array({1, 2})}})},
        {"version of a wrong type", Value::dictionary({{"json", Value::dictionary({{"set_list_id", true}, {"list", list}})}})},
        {"list of a wrong type", Value::dictionary({{"json", Value::dictionary({{"set_list_id", "61"}, {"list", Value::dictionary({{"a", 1}})}})}})},
        {"new version, empty list", Value::dictionary({{"json", Value::dictionary({{"set_list_id", "61"}, {"list", Value::array()}})}})},
        {"new version, no list", Value::dictionary({{"json", Value::dictionary({{"set_list_id", 61}})}})},
    };
    // The status flips between 1 and 2 by 3 - status, so each step is a real change between two
    // connected states and never passes through 0, which is offline.
    int status = 1;
    size_t sent = server.posts().size();
    for (const auto& [name, response] : failures) {
        SCOPED_TRACE(name);
        platform::Log::Capture log;
        Value once = response;
        // The faulty answer is used up by one request, so the retry after the connection change
        // meets the fixture's usual answer again.
        once.set("times", 1);
        server.http().route("POST", kEndpointPath, once);
        ASSERT_TRUE(runAndWait([p = protocol.protocol] { p->sendSetListUpdateRequest(); }));
        EXPECT_TRUE(pending());
        // The same line is logged for each kind of failure, also where the body was valid JSON but
        // the status or the contents were wrong.
        EXPECT_TRUE(log.contains("BAD SERVER RESPONSE (NOT JSON)!"));
        EXPECT_EQ(stored(), "60");
        EXPECT_FALSE(catalogue.getSetWithId("7"));
        // Counting exactly one more post rules out an immediate retry on the same connection.
        EXPECT_EQ(server.posts().size(), ++sent);

        // The next change of the connection sends it again, once; the server now answers version 60.
        network.set(status = 3 - status);
        ASSERT_TRUE(waitForCatalogue());
        EXPECT_EQ(server.posts().size(), ++sent);
        EXPECT_FALSE(pending());
    }
    network.set(status = 3 - status);
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_EQ(server.posts().size(), sent);  // nothing pending, nothing sent
    // The failures merged nothing and the retries met version 60, which was already stored, so no
    // notification was due in the whole run.
    EXPECT_EQ(updates, 0);
}

TEST_F(SetList, OfflineTheRequestWaitsForAConnection) {
    NetworkScope network(0);
    server.serveList("61", newerList().asArray());
    auto& catalogue = start();
    EXPECT_TRUE(pending());
    // Neither a status report that is still offline nor an explicit retry may send the request or
    // drop it.
    network.set(0);
    catalogue.retryConnection();  // offline: nothing
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_TRUE(server.posts().empty());

    network.set(2);
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_EQ(server.posts().size(), 1u);
    EXPECT_EQ(stored(), "61");
    EXPECT_FALSE(pending());
    // Going from 2 to 1 is a change between connections, but the request has been answered, so the
    // count stays at one post.
    network.set(1);
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_EQ(server.posts().size(), 1u);
}

TEST_F(SetList, WaitsForAFilledCatalogueButNotForever) {
    // This replaces the list written by SetUp and works because the catalogue has not been created
    // yet.
    bundle.writeSetList({});  // a catalogue that stays empty
    platform::test::ManualClockScope clock;
    NetworkScope network(1);
    server.serveList("61", newerList().asArray());
    // The start() helper cannot be used here: it waits for the work to end, and that work sleeps
    // on a clock which stands still until the test advances it.
    auto& catalogue = CardSetsManager::manager();
    // The clock may move once the worker really sleeps on it. Advanced earlier, the time would
    // pass before the wait began and the worker would sleep on.
    ASSERT_TRUE(platform::test::pumpUntil([] { return platform::Clock::sleepingThreads() == 1; }));
    // After the full wait the catalogue is still empty, so the answer is given up: version 60
    // stays stored and the request remains pending.
    clock.advance(SetServerProtocol::kCatalogueWait);
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_TRUE(pending());
    EXPECT_EQ(stored(), "60");

    // Sent again, the answer waits until a set arrives, then merges.
    network.set(2);
    ASSERT_TRUE(platform::test::pumpUntil([] { return platform::Clock::sleepingThreads() == 1; }));
    {
        // The worker polls the same catalogue, so the set is inserted under its lock. The block
        // releases the lock before the clock moves, so that the woken worker can take it.
        std::lock_guard<std::recursive_mutex> lock(catalogue.lock());
        catalogue.insertSet(setEntry("5", "Restored", false));
    }
    // One polling interval is enough now, because the next look finds a set and the waiting answer
    // can be merged.
    clock.advance(SetServerProtocol::kCataloguePoll);
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_EQ(stored(), "61");
    EXPECT_TRUE(catalogue.getSetWithId("7"));
    EXPECT_FALSE(pending());
}

TEST(SetServerProtocol, WithoutAnEndpointNothingIsSentAndNothingPends) {
    platform::test::TempHome home;
    FixtureBundle bundle;
    bundle.writeSetList({setEntry("0", "Звери", true), setEntry("7", "Seven", false)});
    // The false argument leaves the client without an endpoint, while the HTTP server still runs
    // and can prove that no request arrived.
    SetServerFixture server(false);
    ProtocolScope protocol;
    NetworkScope network(1);
    auto& catalogue = CardSetsManager::manager();
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_FALSE(protocol.protocol->shouldPerformListUpdateRequest());

    // A set whose address only the server knows cannot come.
    auto seven = catalogue.getSetWithId("7");
    seven->download();
    ASSERT_TRUE(waitForCatalogue());
    // Running the main loop lets whatever the failed download queued there happen before the alert
    // is looked for.
    platform::test::pumpMainLoop();
    EXPECT_EQ(seven->state(), CardSet::kNotDownloaded);
    EXPECT_TRUE(platform::ui::Alert::isVisible());
    // The alert is answered so that it does not stay open for the tests that follow.
    platform::ui::Alert::answer(0);
    EXPECT_TRUE(server.http().requests().empty());
    // This test does not use the SetList fixture, so it has to drop the catalogue itself while its
    // home and bundle still exist.
    CardSetsManager::resetForTesting();
}
