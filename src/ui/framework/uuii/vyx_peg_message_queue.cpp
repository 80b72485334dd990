/*
 * Forwards the kit's queue operations to the window thread, passing messages by address; what pop
 * answers is what the thread's execute returns.
 */
#include "ui/framework/uuii/vyx_peg_message_queue.h"

#include "ui/framework/uuii/uui_win_thread.h"

namespace UUII {

void CVyxPegMessageQueue::push(const peg::PegMessage& m) { thread_.postPegMessage(&m); }

bool CVyxPegMessageQueue::pop(peg::PegMessage& out) { return thread_.execute(&out); }

void CVyxPegMessageQueue::fold(const peg::PegMessage& m) { thread_.foldPegMessage(&m); }

void CVyxPegMessageQueue::purge(peg::PegThing* thing) { thread_.purgePegMessages(thing); }

}  // namespace UUII
