/*
 * Checks how a Signal keeps and raises its handlers, mostly by letting them append strings to a
 * local vector and comparing the whole sequence, so order, repeats and omissions all show. Add
 * returns a connection that Remove takes back; handlers can also be removed by object and method,
 * or by owner. The harder cases change the list from inside a raise, where removals count at once
 * but additions wait for the next raise. Handlers capture test locals by reference, so those
 * locals must outlive the raises.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "support/LogLines.h"

namespace {

using engine::Signal;
using tavrin::test::LogCapture;
using tavrin::test::LogLines;

// Does not own the vector, which must outlive it. Two instances with different names let a test
// tell a match on the object from a match on the method.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + ".OnValue(" + std::to_string(v) + ")"); }
    void OnOther(int v) { calls->push_back(name + ".OnOther(" + std::to_string(v) + ")"); }
};

TEST(SignalTest, RaisesInOrderAndTwiceForADoubleAdd)
{
    Signal<int> signal;
    std::vector<std::string> calls;
    signal.Invoke(1);  // no listener: nothing happens

    const auto first = signal.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const auto b = [&](int v) { calls.push_back("b" + std::to_string(v)); };
    const auto second = signal.Add(b);
    const auto third = signal.Add(b);
    // Zero is reserved for "nothing was added", so a real connection must differ from it.
    EXPECT_NE(first, 0u);
    // Adding the same callable twice gives two separate entries, each with its own connection.
    EXPECT_NE(second, third);
    EXPECT_EQ(signal.Count(), 3u);

    signal(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "b7"}));

    EXPECT_TRUE(signal.Remove(second));
    // A connection works once: the second attempt finds nothing, and removing 0 is refused
    // likewise. Neither may disturb the other copy of b, so raising 8 still gives a8 and then b8.
    EXPECT_FALSE(signal.Remove(second));
    EXPECT_FALSE(signal.Remove(0));
    calls.clear();
    signal(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a8", "b8"}));
}

TEST(SignalTest, EmptyFunctionIsNotAdded)
{
    Signal<> signal;
    EXPECT_EQ(signal.Add(Signal<>::Handler{}), 0u);
    EXPECT_TRUE(signal.Empty());
}

TEST(SignalTest, HandlerRemovingItselfRunsOnceAndOthersStillRun)
{
    Signal<> signal;
    std::vector<std::string> calls;
    // Declared ahead of the handler and captured by reference, because the connection is known
    // only after Add has returned. A capture by value would hold 0 and remove nothing.
    Signal<>::Connection self = 0;
    signal.Add([&] { calls.push_back("before"); });
    self = signal.Add([&] {
        calls.push_back("self");
        EXPECT_TRUE(signal.Remove(self));
    });
    signal.Add([&] { calls.push_back("after"); });

    signal.Invoke();
    signal.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "self", "after", "before", "after"}));
    EXPECT_EQ(signal.Count(), 2u);
}

TEST(SignalTest, LaterHandlerRemovedByAnEarlierOneIsNotCalled)
{
    Signal<> signal;
    std::vector<std::string> calls;
    Signal<>::Connection later = 0;
    signal.Add([&] {
        calls.push_back("first");
        // The entry is still ahead in the running raise, so a raise that walked an untouched copy
        // of the list would call it anyway.
        signal.Remove(later);
    });
    later = signal.Add([&] { calls.push_back("later"); });
    signal.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(SignalTest, RemoveAllAndClearDuringRaiseStopTheRest)
{
    std::vector<std::string> calls;
    Listener listener{&calls, "L"};
    Signal<int> signal;
    // RemoveAll matches on the owner's address, so it takes both the member function and the
    // lambda added with that owner. This handler has no owner and is the one left in the count.
    signal.Add([&](int) { signal.RemoveAll(&listener); });
    signal.Add(&listener, &Listener::OnValue);
    signal.Add(&listener, [&](int) { calls.push_back("owned lambda"); });
    signal.Invoke(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(signal.Count(), 1u);

    // In the second raise the RemoveAll handler runs first and finds nothing, then this one
    // empties the list before the last handler gets its turn.
    signal.Add([&](int) { signal.Clear(); });
    signal.Add([&](int) { calls.push_back("cleared"); });
    signal.Invoke(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(signal.Empty());
}

TEST(SignalTest, HandlerAddedDuringRaiseRunsFromTheNextRaise)
{
    Signal<> signal;
    int added = 0;
    // Every raise adds one more counter. The first leaves two handlers with added at 0; the second
    // runs the one counter already there, adds another and ends with three handlers and added at
    // 1.
    signal.Add([&] { signal.Add([&] { ++added; }); });
    signal.Invoke();
    EXPECT_EQ(added, 0);
    signal.Invoke();  // the first raise's addition runs, a second one is added
    EXPECT_EQ(added, 1);
    EXPECT_EQ(signal.Count(), 3u);
}

TEST(SignalTest, MemberFunctionRemovalTakesOneOccurrenceOfTheExactPair)
{
    std::vector<std::string> calls;
    Listener a{&calls, "A"};
    Listener b{&calls, "B"};
    Signal<int> signal;
    signal.Add(&a, &Listener::OnValue);
    signal.Add(&b, &Listener::OnValue);
    signal.Add(&a, &Listener::OnOther);
    signal.Add(&a, &Listener::OnValue);

    // Same object, other method; same method, other object: neither matches.
    EXPECT_FALSE(signal.Remove(&b, &Listener::OnOther));
    // Of the two A.OnValue entries the last goes, which leaves A.OnValue, B.OnValue, A.OnOther.
    // The second successful removal takes the first entry, and a third finds no match.
    EXPECT_TRUE(signal.Remove(&a, &Listener::OnValue));
    signal(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.OnValue(1)", "B.OnValue(1)", "A.OnOther(1)"}));

    EXPECT_TRUE(signal.Remove(&a, &Listener::OnValue));
    EXPECT_FALSE(signal.Remove(&a, &Listener::OnValue));
    calls.clear();
    signal(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.OnValue(2)", "A.OnOther(2)"}));

    // Only A.OnOther is still registered for this object, so removal by owner must work whatever
    // the method is.
    signal.RemoveAll(&a);
    calls.clear();
    signal(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.OnValue(3)"}));
}

TEST(SignalTest, MostRecentOccurrenceIsTheOneRemoved)
{
    // With one handler between two copies of the pair, removing one must leave the first copy in
    // front of it, as delegate removal does.
    std::vector<std::string> calls;
    Listener a{&calls, "A"};
    Signal<int> signal;
    signal.Add(&a, &Listener::OnValue);
    signal.Add([&](int) { calls.push_back("middle"); });
    signal.Add(&a, &Listener::OnValue);
    signal.Remove(&a, &Listener::OnValue);
    signal(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.OnValue(5)", "middle"}));
}

TEST(SignalTest, ThrowingHandlerIsLoggedAndTheRestRun)
{
    LogCapture log;
    Signal<> signal;
    std::vector<std::string> calls;
    signal.Add([] { throw std::runtime_error("boom"); });
    // An int does not derive from std::exception, so this takes the path that has no what() text
    // to log.
    signal.Add([] { throw 42; });
    signal.Add([&] { calls.push_back("still runs"); });
    signal.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"still runs"}));
    EXPECT_EQ(LogLines(log),
              (std::vector<std::string>{"error: Signal: a handler threw: boom",
                                        "error: Signal: a handler threw a non-standard exception"}));
}

TEST(SignalTest, SetKeepsOnlyTheNewHandlerEvenDuringARaise)
{
    Signal<> signal;
    std::vector<std::string> calls;
    signal.Add([&] {
        calls.push_back("old1");
        // Replacing the list mid-raise drops old2 before its turn, and the new handler waits. The
        // first raise therefore records old1 alone and the second records new alone.
        signal.Set([&] { calls.push_back("new"); });
    });
    signal.Add([&] { calls.push_back("old2"); });
    signal.Invoke();
    signal.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"old1", "new"}));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(SignalTest, SignalDestroyedByItsOwnHandlerFinishesSafely)
{
    // A handler that destroys the object owning the signal (a screen closing itself) must not make
    // the raise touch freed memory (run under the sanitizers to see that), and the handlers after it
    // belong to a signal that no longer exists, so they are not called.
    auto signal = std::make_unique<Signal<>>();
    int calls = 0;
    signal->Add([&] {
        ++calls;
        signal.reset();
    });
    signal->Add([&] { ++calls; });
    // The handler empties the unique_ptr during the call, so the raise goes through a plain
    // pointer. It dangles once Invoke returns and must not be used again.
    Signal<>* raw = signal.get();
    raw->Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
