#pragma once
#include "MessageService.h"

// Shows the message service's requests in a real QMessageBox.
namespace MessageBoxResponder {
int responde(const MessageService::Pedido &pedido);
void instala();
}
