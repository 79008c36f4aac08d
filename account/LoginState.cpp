/*
 * Holds the login's shared results and signals the end of the login to the waiting thread. The
 * identity texts sit behind one lock, m_cs; getters hand out copies and setters replace whole
 * values. Each call locks by itself, so two getters in a row may see the state before and after a
 * setter.
 */
#include "account/LoginState.h"

CLoginIdentity g_LoginIdentity;
TCP_CONNECTION g_AgentConnection;

void SignalLoginDone(LoginOutcome outcome) {
    // In the reverse order the waiting thread could wake and still read Pending.
    g_LoginOutcome = outcome;
    LoginDoneEvent.Set();
}

std::string CLoginIdentity::UserCenterId() const {
    platform::SectionLock lock(m_cs);
    // The returned copy is made before the lock is released, so a setter can't change the text
    // during copying.
    return m_UserCenterId;
}

std::string CLoginIdentity::LoginCode() const {
    platform::SectionLock lock(m_cs);
    return m_LoginCode;
}

std::string CLoginIdentity::ClientTag() const {
    platform::SectionLock lock(m_cs);
    return m_ClientTag;
}

std::string CLoginIdentity::MachineId() const {
    platform::SectionLock lock(m_cs);
    return m_MachineId;
}

void CLoginIdentity::SetUserCenterId(std::string value) {
    platform::SectionLock lock(m_cs);
    m_UserCenterId = std::move(value);
}

void CLoginIdentity::SetLoginCode(std::string value) {
    platform::SectionLock lock(m_cs);
    m_LoginCode = std::move(value);
}

void CLoginIdentity::SetClientTag(std::string value) {
    platform::SectionLock lock(m_cs);
    m_ClientTag = std::move(value);
}

void CLoginIdentity::SetMachineId(std::string value) {
    platform::SectionLock lock(m_cs);
    m_MachineId = std::move(value);
}

AgentLoginInputs CLoginIdentity::ReconnectInputs() const {
    platform::SectionLock lock(m_cs);
    return m_ReconnectInputs;
}

// Replaces the whole record, including the password-change fields that SetPasswordChange may have
// written earlier.
void CLoginIdentity::SetReconnectInputs(AgentLoginInputs inputs) {
    platform::SectionLock lock(m_cs);
    m_ReconnectInputs = std::move(inputs);
}

// Touches only the two password-change fields. Both change under one lock, so ReconnectInputs
// never returns the new flag with the old password.
void CLoginIdentity::SetPasswordChange(bool changed, std::string newPassword) {
    platform::SectionLock lock(m_cs);
    m_ReconnectInputs.passwordChanged = changed;
    m_ReconnectInputs.newPassword = std::move(newPassword);
}
