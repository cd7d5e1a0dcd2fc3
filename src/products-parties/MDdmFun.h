#pragma once
#include "FLuPassword.h"
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QVariant>

class TDataSet;
class TField;
class TQXSQuery;

// The staff of the current company who sell and buy (TVEN), their values per branch and
// cost centre (TVENVAL) and their complementary fields, shared by the list and the edit
// form. The front-end password is kept scrambled; its field shows and takes the clear text.
class TdmFun : public TDataModule {
  Q_OBJECT
public:
  explicit TdmFun(QObject* Owner = nullptr);
  ~TdmFun() override;

  TQXSQuery* TVen = nullptr;
  TQXSQuery* TVenVal = nullptr;
  TQXSQuery* TVenCompl = nullptr;
  // Persons of the suite that are not dismissed employees, by name.
  TQXSQuery* LookPessoa = nullptr;
  TPassword Password;

  void Abre();
  // Posts what is being edited of the values and complementary fields.
  void GravaAlteracoes();
  void DescartaAlteracoes();
  // Copies the current staff member, or all, to company Para; refused before anything is
  // written when the staff mask or the staff-branch switch differ there. A failing row is
  // reported with its cause and the others go on. Answers the number of failures.
  int CopiaFuncionarios(int Para, bool Todos, bool Sobrescreve);
  // The front-end roles of the current row ("Vendedor, Caixa, ...").
  static QString PerfilFrenteLoja(TDataSet* D);

private:
  void TVenNewRecord(TDataSet* D);
  void TVenBeforePost(TDataSet* D);
  void TVenBeforeDelete(TDataSet* D);
  void TVenAfterScroll();
  void TVenCODPESSOAChange(TField* F);
  void LookPessoaBeforeOpen();
  bool FExcluindo = false;
  QVariant FPessoaPerguntada;
};

extern TdmFun* dmFun;
