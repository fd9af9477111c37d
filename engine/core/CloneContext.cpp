/*
 * Stacks copy contexts through g_Current: a nested one takes over handle tracking and gives it
 * back when destroyed. Map pairs originals with copies, and Apply then rewrites the handles
 * tracked so far.
 */
#include "engine/core/CloneContext.h"

namespace Engine::detail {

namespace {
CloneContext* g_Current = nullptr;
}

CloneContext::CloneContext() : m_Previous(g_Current) { g_Current = this; }

CloneContext::~CloneContext() { g_Current = m_Previous; }

CloneContext* CloneContext::Current() { return g_Current; }

void CloneContext::Map(const Object& from, Object& to)
{
    m_Map[Key(from.HandleIndex(), from.HandleGeneration())] = &to;
}

void CloneContext::Apply()
{
    for (RefBase* ref : m_Refs) {
        auto it = m_Map.find(Key(ref->index, ref->generation));
        // A handle to something outside the copied tree has no entry and keeps its target.
        if (it == m_Map.end()) continue;
        ref->index = it->second->HandleIndex();
        ref->generation = it->second->HandleGeneration();
    }
    m_Refs.clear();
}

bool RefFixups::Active() { return g_Current != nullptr; }
void RefFixups::Track(RefBase* ref) { if (g_Current) g_Current->Track(ref); }
void RefFixups::Untrack(RefBase* ref) { if (g_Current) g_Current->Untrack(ref); }

} // namespace Engine::detail
