#pragma once
#include "PEmCfoExt.h"

// The customer/supplier module of sales and purchases: the row shows its default seller
// and carrier of the current company, the defaults carry the freight terms, the second
// carrier, the weekday due days and the purchase discount, and the fixed due days of the
// month (TDIASFIXOSVENCFO) are saved with the row. Editing an existing row needs the
// editing rights that the edit form grants.
class TdmMDCFO : public TdmCFOExt {
  Q_OBJECT
public:
  explicit TdmMDCFO(QObject* Owner = nullptr);
  ~TdmMDCFO() override;

  TQXSQuery* qCarencia = nullptr;
  TUpdateSQL* usCarencia = nullptr;
  // A change of the fixed due days put the row into edit; cleared at every scroll.
  bool CarenciaPendente = false;

  // Switches on the editing rights of every module of the session.
  static void ConcedeAlteracaoCliFor();
  // Switches them off, as at the start of a session.
  static void RetiraAlteracaoCliFor();
  static bool AlteracaoConcedida();

  // Restricts CliFor to one code (none when empty), bound as a value; the caller reopens it.
  void LocalizaCodigo(const QString& Codigo);
  // Puts back the text that LocalizaCodigo replaced.
  void RestauraSQL();
  void ConsisteCarencia();

  QString GetSQLCliFor() override;
  void PropagaChave() override;
  void AplicaAtualizacoes() override;
  void AtualizaNomesVendas() override;

protected:
  QStringList ColunasJuntadas() const override;
  void ConfiguraCamposCliFor() override;
  void CliForBeforePost(TDataSet* D) override;
  void CliForAfterCancel(TDataSet* D) override;
  void CliForAfterScroll(TDataSet* D) override;
  QList<TQXSQuery*> OrdemExclusoes() const override;
  QList<TQXSQuery*> OrdemGravacao() const override;
  QList<TQXSQuery*> Detalhes() const override;

private:
  void AntesDeAbrirCliFor();
  void MarcaCarencia();
  QString FSQLGuardado;
  QString FCodigoLocalizado;
  bool FLocalizando = false;
  bool FPropagandoCarencia = false;
};

// The module of the current company; nullptr when none exists.
TdmMDCFO* dmMDCFO();

// Its creator, made by the main window at every company selection.
void RegistraMDCFO();
