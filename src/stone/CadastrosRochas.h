#pragma once
#include "QXSEdit.h"
#include "QXSView.h"
#include "ui/Forms.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSQuery;
class TRochaComboLista;
class TUpdateSQL;

// One registry of the stone code tables: its live query with cached updates.
class TdmCadastroRocha : public TDataModule {
  Q_OBJECT
public:
  TdmCadastroRocha(QObject* Owner, const char* Nome, const QString& SQL, bool Coligada);
  TQXSQuery* Consulta;
  TUpdateSQL* Atualizacao;
  void Abre();
};

// Yard locations of the company (ZLOCALIZACAO).
class TdmLocalizacao : public TdmCadastroRocha {
  Q_OBJECT
public:
  explicit TdmLocalizacao(QObject* Owner = nullptr);
  ~TdmLocalizacao() override;
};
// Material classifications (ZCLASSIFICACAO), a global data module.
class TdmClass : public TdmCadastroRocha {
  Q_OBJECT
public:
  explicit TdmClass(QObject* Owner = nullptr);
  ~TdmClass() override;
};
// Quarry faces (ZFRENTEMATERIAL), a global data module.
class TdmFrente : public TdmCadastroRocha {
  Q_OBJECT
public:
  explicit TdmFrente(QObject* Owner = nullptr);
  ~TdmFrente() override;
};
// Finish types (ZTIPOACABAMENTO), numbered by the database.
class TdmAcabamento : public TdmCadastroRocha {
  Q_OBJECT
public:
  explicit TdmAcabamento(QObject* Owner = nullptr);
  ~TdmAcabamento() override;
};
// Piece types (ZTIPOPECA), numbered by the database; each change is applied at once.
class TdmTipoPeca : public TdmCadastroRocha {
  Q_OBJECT
public:
  explicit TdmTipoPeca(QObject* Owner = nullptr);
  ~TdmTipoPeca() override;
};

extern TdmLocalizacao* dmLocalizacao;
extern TdmClass* dmClass;
extern TdmFrente* dmFrente;
extern TdmAcabamento* dmAcabamento;
extern TdmTipoPeca* dmTipoPeca;

// The list and edit forms of a registry, bound to its data module's query.
class TfvCadastroRocha : public TfQXSView {
  Q_OBJECT
public:
  using TfQXSView::TfQXSView;

protected:
  virtual TdmCadastroRocha* Modulo() = 0;
  void FormCreate() override;
  void FormDestroy() override;
};

class TfdCadastroRocha : public TfQXSEdit {
  Q_OBJECT
public:
  using TfQXSEdit::TfQXSEdit;
  QWidget* tsIdentificacao = nullptr;
  // A row the database numbered shows its number once saved.
  void Commit() override;

protected:
  virtual TdmCadastroRocha* Modulo() = 0;
  void FormCreate() override;
  void FormDestroy() override;
};

class TfvCavFixo : public TfvCadastroRocha {
  Q_OBJECT
public:
  explicit TfvCavFixo(QWidget* Owner = nullptr);
  ~TfvCavFixo() override;

protected:
  TdmCadastroRocha* Modulo() override;
};
class TfdLocalizacao : public TfdCadastroRocha {
  Q_OBJECT
public:
  explicit TfdLocalizacao(QWidget* Owner = nullptr);
  ~TfdLocalizacao() override;
  TQXSDBEdit* cCODLOCALIZACAO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  void DoStateChange() override;

protected:
  TdmCadastroRocha* Modulo() override;
};

class TfvClassificacao : public TfvCadastroRocha {
  Q_OBJECT
public:
  explicit TfvClassificacao(QWidget* Owner = nullptr);
  ~TfvClassificacao() override;

protected:
  TdmCadastroRocha* Modulo() override;
};
class TfdClassificacao : public TfdCadastroRocha {
  Q_OBJECT
public:
  explicit TfdClassificacao(QWidget* Owner = nullptr);
  ~TfdClassificacao() override;
  TQXSDBEdit* cCODCLASSIFICACAO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  void DoStateChange() override;

protected:
  TdmCadastroRocha* Modulo() override;
};

class TfvFrente : public TfvCadastroRocha {
  Q_OBJECT
public:
  explicit TfvFrente(QWidget* Owner = nullptr);
  ~TfvFrente() override;

protected:
  TdmCadastroRocha* Modulo() override;
  void FormCreate() override;
};
class TfdFrente : public TfdCadastroRocha {
  Q_OBJECT
public:
  explicit TfdFrente(QWidget* Owner = nullptr);
  ~TfdFrente() override;
  TQXSDBEdit* cCODFRENTE = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cPROCESSODNPM = nullptr;
  TQXSDBEdit* cREGISTRODNPM = nullptr;
  TQXSDBEdit* cDATAREGISTRO = nullptr;
  // the material (TTB4 of the company), kept hidden: the list changes it for many faces
  TRochaComboLista* cCODTBFAT = nullptr;
  void DoStateChange() override;

protected:
  TdmCadastroRocha* Modulo() override;
};

class TfvTipoAcabamento : public TfvCadastroRocha {
  Q_OBJECT
public:
  explicit TfvTipoAcabamento(QWidget* Owner = nullptr);
  ~TfvTipoAcabamento() override;

protected:
  TdmCadastroRocha* Modulo() override;
};
class TfdTipoAcabamento : public TfdCadastroRocha {
  Q_OBJECT
public:
  explicit TfdTipoAcabamento(QWidget* Owner = nullptr);
  ~TfdTipoAcabamento() override;
  TQXSDBEdit* cID = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cVALOR = nullptr;

protected:
  TdmCadastroRocha* Modulo() override;
};

class TfvTipoPeca : public TfvCadastroRocha {
  Q_OBJECT
public:
  explicit TfvTipoPeca(QWidget* Owner = nullptr);
  ~TfvTipoPeca() override;

protected:
  TdmCadastroRocha* Modulo() override;
};
class TfdTipoPeca : public TfdCadastroRocha {
  Q_OBJECT
public:
  explicit TfdTipoPeca(QWidget* Owner = nullptr);
  ~TfdTipoPeca() override;
  TQXSDBEdit* cID = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

protected:
  TdmCadastroRocha* Modulo() override;
};

extern TfvCavFixo* fvCavFixo;
extern TfdLocalizacao* fdLocalizacao;
extern TfvClassificacao* fvClassificacao;
extern TfdClassificacao* fdClassificacao;
extern TfvFrente* fvFrente;
extern TfdFrente* fdFrente;
extern TfvTipoAcabamento* fvTipoAcabamento;
extern TfdTipoAcabamento* fdTipoAcabamento;
extern TfvTipoPeca* fvTipoPeca;
extern TfdTipoPeca* fdTipoPeca;

// The stone parameters and registries: menu targets, global data modules and form pairs.
void RegistraParametrosRochas();
