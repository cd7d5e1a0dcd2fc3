/*
 * Hands out the session values and two shared objects, built at their first use; the getters
 * overwrite their field from PlenorbQX() before returning it, so an old field value is not
 * returned.
 */
#include "PEDadosApp.h"
#include "PlenorbQX.h"

int TPEDadosApp::GetCodColigada()
{
  FCodColigada = PlenorbQX()->CodColigada;
  return FCodColigada;
}

QDate TPEDadosApp::GetDataBase()
{
  FDataBase = PlenorbQX()->GetContextDate();
  return FDataBase;
}

QString TPEDadosApp::GetCodUsuario()
{
  FCodUsuario = PlenorbQX()->CodUsuario;
  return FCodUsuario;
}

QString TPEDadosApp::GetCodSistema()
{
  FCodSistema = PlenorbQX()->CodSistema;
  return FCodSistema;
}

TPEDadosApp* PEDadosApp()
{
  static TPEDadosApp instance;
  return &instance;
}

TCaixa* Caixa()
{
  static TCaixa instance;
  return &instance;
}

void DescartaTexto(const QString&) {}
