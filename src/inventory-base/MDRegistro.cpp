#include "MDRegistro.h"
#include "Main.h"
#include "MDdPerfil.h"
#include "MDdUser.h"
#include "MDvUser.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "MDdmFiltroUsr.h"
#include "MDDPARFAT.h"
#include "MDdmLookMov.h"
#include "MDdmMDActions.h"
#include "MDdmMedulonLk.h"
#include "MDParametros.h"
#include "ModuloShell.h"
#include "QXSMDI.h"
#include "MDMovLookupCalcServices.h"
#include "MDProducao.h"
#include "QXSBDE.h"
#include "db/TField.h"

namespace {

class TParametrosShell : public IParametrosModulo {
public:
  TCacheParItemGerais* Item = nullptr;

#define QX_FORWARD_BOOL(Name) \
  bool Name() const override { return Item->Name(); }
#define QX_FORWARD_INT(Name) \
  int Name() const override { return Item->Name(); }
#define QX_FORWARD_TEXT(Name) \
  QString Name() const override { return Item->Name(); }
  QX_SHELL_PAR_BOOLS(QX_FORWARD_BOOL)
  QX_SHELL_PAR_INTS(QX_FORWARD_INT)
  QX_SHELL_PAR_TEXTS(QX_FORWARD_TEXT)
#undef QX_FORWARD_BOOL
#undef QX_FORWARD_INT
#undef QX_FORWARD_TEXT
};

class TModuloShell : public IModuloShell {
public:
  const IParametrosModulo* ParametrosAtuais() override
  {
    FParametros.Item = ParametrosGeraisAtuais();
    return FParametros.Item ? &FParametros : nullptr;
  }
  void LimpaCaches() override { LimpaCachesModulo(); }

private:
  TParametrosShell FParametros;
};

// The integrations of a new company: the modules this program has (financial, accounting,
// fiscal books).
TIntegracoesColigada IntegracoesNovaColigada()
{
  TIntegracoesColigada i;
  i.IntegradoQxPecuno = i.IntegradoQXRatium = i.IntegradoQxTabro = true;
  return i;
}

// The integrations kept in the company's module parameters (zPAR); a company without its
// row yet has those of a new company, which the load then writes into the new row.
TIntegracoesColigada IntegracoesGravadas(int CodColigada)
{
  TIntegracoesColigada i = IntegracoesNovaColigada();
  QStringList colunas;
#define QX_COLUNA(Name) colunas << QString(QLatin1String(#Name)).toUpper();
  QX_INTEGRACOES(QX_COLUNA)
#undef QX_COLUNA
  const auto q = OpenSQLQuery(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM zPAR WHERE CODCOLIGADA = :1"),
                              {CodColigada});
  if (q->IsEmpty())
    return i;
  int n = 0;
  const auto ligada = [&q, &n] {
    TField* f = q->Fields(n++);
    return !f->IsNull() && f->AsInteger() == 1;
  };
#define QX_LE(Name) i.Name = ligada();
  QX_INTEGRACOES(QX_LE)
#undef QX_LE
  return i;
}

}  // namespace

void RegistraModuloBase()
{
  InstalaModuloShell(std::make_shared<TModuloShell>());
  // the company's integrations with the suite's modules are kept with its module parameters
  IntegracoesColigada = IntegracoesGravadas;
  // the production status texts of movements and items, read by plain queries
  InstalaStatusProducao(StatusProducaoMovimento, StatusProducaoItem);
  // the module data modules the main window rebuilds at every company selection
  RegisterModuleCreator(QStringLiteral("TdmFiltroUsr"), [](QObject* Owner) { return new TdmFiltroUsr(Owner); });
  RegisterModuleCreator(QStringLiteral("TdmMedulonLk"), [](QObject* Owner) { return new TdmMedulonLk(Owner); });
  RegisterModuleCreator(QStringLiteral("TdmLookMov"), [](QObject* Owner) { return new TdmLookMov(Owner); });
  RegistraSegurancaModulo();
  RegisterModuleCreator(QStringLiteral("TdmMDActions"), [](QObject* Owner) { return new TdmMDActions(Owner); });
}

void RegistraSegurancaModulo()
{
  RegisterFormPair(QStringLiteral("TfvUserMD"), [] { FormRegistry->RegisterPair(fvUserMD, fdUserMD); });
  RegisterFormPair(QStringLiteral("TfvPerfilMD"), [] { FormRegistry->RegisterPair(fvPerfilMD, fdPerfilMD); });
  RegisterMenuTarget(QStringLiteral("TfvUserMD"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvUserMD), FormClassOf<TfvUserMD>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvPerfilMD"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvPerfilMD), FormClassOf<TfvPerfilMD>(), false); });
  // the module parameters, the exclusive target of the main window's "&Gerais"
  RegistraParametrosModulo();
}
