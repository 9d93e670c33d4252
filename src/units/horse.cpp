/*
 * Drives the horse's walk and idle animations from the game manager's start and end events. The
 * animator is fetched at creation and the events are subscribed to on the first frame; without an
 * animator the triggers are skipped.
 */
#include "units/horse.h"

#include "game/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"

void Horse::OnCreated() { _animator = gameObject().GetComponent<platform::Animator>(); }

void Horse::OnFirstFrame() {
    GameManager* game = GameManager::instance;
    if (!game) {
        platform::Log::Warning("Horse [{0}] has no game manager to follow", gameObject().name());
        // There is no later retry, so this horse stays unsubscribed.
        return;
    }
    // A Ref keeps the listener inline in std::function and safe should the
    // horse go before the game manager.
    const platform::Ref<Horse> self = this;
    // The subscription is kept in a member because the listener lasts only as long as it does.
    _gameStarted = platform::Subscribe(game->gameStarted, [self] {
        if (Horse* horse = self.Get()) horse->StartWalking();
    });
    _gameEnded = platform::Subscribe(game->gameEnded, [self] {
        if (Horse* horse = self.Get()) horse->StopWalking();
    });
}

void Horse::StartWalking() {
    if (platform::Animator* animator = _animator.Get()) animator->SetTrigger("Walk");
}

void Horse::StopWalking() {
    if (platform::Animator* animator = _animator.Get()) animator->SetTrigger("Idle");
}
