// Bullet's dynamics world with two passes of its step cut to what they do
// for our bodies: the same calls on the same bodies in the same order
// wherever a result depends on them.
#include "platform/bullet/bullet_detail.hpp"

namespace fd {

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // Damping multiplies the velocities by pow(1 - damping, dt): by
        // exactly 1 for the undamped bodies the world builds (their drag is
        // our own, and Bullet's additional damping is never switched on).
        if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet predicts each awake body's motion here to sweep the ones that
    // ask for it (a motion threshold) against what lies ahead; without
    // such a body the pass only resets the hit fractions.
    if (getDispatchInfo().m_useContinuous) {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

}  // namespace fd
